/*
 * Cuts the last character, the trailing blank, off ShortStringToHex's result unless that is empty.
 */
#include "tests/support/hex_text.h"

#include "runtime/debug/debug_history.h"

namespace tav::test {

std::string Hex(const std::string& bytes) {
  std::string text = ShortStringToHex(bytes);
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace tav::test
