/*
 * Derives a free name and a following address for a copied variable. Both functions only compute
 * text and leave the section unchanged, so a returned name is reserved only once the caller adds a
 * variable under it.
 */
#include "data/views/var_copy.h"

#include <cctype>
#include <string>

#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"

namespace tav {

namespace {

bool NameTaken(const TDirItem& section, const std::string& name) {
  for (int32_t i = 0; i < section.GetVarCount(); ++i) {
    if (section.GetVarName(i) == name) return true;
  }
  return false;
}

}  // namespace

std::string VarCopyName(const TDirItem& section, const std::string& name) {
  if (!NameTaken(section, name)) return name;
  // Cutting at the first parenthesis keeps suffixes from piling up: with Level(1) taken and
  // Level(2) free, copying Level(1) gives Level(2), not Level(1)(1).
  const std::string base = name.substr(0, name.find('('));
  for (int32_t number = 1;; ++number) {
    std::string candidate = base + "(" + std::to_string(number) + ")";
    if (!NameTaken(section, candidate)) return candidate;
  }
}

std::string VarCopyAddress(const std::string& address, int32_t data_size) {
  const size_t colon = address.find(':');
  const std::string high = colon == std::string::npos ? "0000" : address.substr(0, colon);
  std::string low = colon == std::string::npos ? address : address.substr(colon + 1);
  const size_t dot = low.find('.');
  std::string bit;
  bool step_word = true;
  if (dot != std::string::npos && dot + 1 < low.size()) {
    const char digit = static_cast<char>(std::toupper(static_cast<unsigned char>(low[dot + 1])));
    if (!std::isxdigit(static_cast<unsigned char>(digit))) {
      throw Exception("Invalid bit number '" + low.substr(dot + 1) + "'");
    }
    low.resize(dot);
    // Bits run from 0 to F, so 0000:0010.7 becomes 0000:0010.8 in the same word, while bit F
    // carries to bit 0 and steps the word.
    step_word = digit == 'F';
    bit = step_word ? "0" : Format("%X", std::stoi(std::string(1, digit), nullptr, 16) + 1);
  } else if (dot != std::string::npos) {
    low.resize(dot);
  }
  if (step_word) {
    // The sum is hexadecimal and takes only the low byte of data_size: 00FE with size 4 gives
    // 0102.
    const uint32_t word = static_cast<uint32_t>(StrToInt("$" + low)) + (data_size & 0xFF);
    low = Format("%4.4X", word);
  }
  return high + ":" + low + (bit.empty() ? "" : "." + bit);
}

}  // namespace tav
