/*
 * Converts numbers, addresses and hexadecimal text between binary and text forms, and compares
 * parameter-tree names by family and version. The functions share no state, so they can be called
 * in any order. Octets and version numbers go through one strict decimal reader, whose refusal
 * StrToIP turns into an exception and IsFirmwareCompatible into false; the readers of binary
 * digits and hexadecimal text refuse nothing.
 */
#include "comm/server/protocol_values.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

constexpr size_t kMaxBytes = 255;

bool ReadDecimal(const std::string& text, uint32_t& value) {
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "12a" fails; from_chars reports overflow as an error and
  // takes no minus sign for an unsigned value.
  return !text.empty() && error == std::errc() && stop == end;
}

// The text from a position up to the next "_" or the end.
std::string Field(const std::string& text, size_t from) {
  const size_t end = text.find('_', from);
  return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

// Two families were renamed; a tree file may still carry the old name.
std::string CurrentFamilyName(const std::string& family) {
  if (family == "ApplTr7300Kelvarina") return "ApplTrKelvarina";
  if (family == "ApplTr7300Morvanestad") return "ApTrMorvanestad";
  return family;
}

// The version field "V<major>S<minor>"; false when it is not of that form.
bool ReadVersion(const std::string& field, uint32_t& major, uint32_t& minor) {
  const size_t s = field.find('S');
  // For "V3S12" s is 2, which gives major 3 and minor 12; s >= 1 keeps s - 1 from wrapping round.
  return s != std::string::npos && s >= 1 && ReadDecimal(field.substr(1, s - 1), major) &&
         ReadDecimal(field.substr(s + 1), minor);
}

// The version field: the third one, after the family and the second field.
bool VersionField(const std::string& tree, std::string& field) {
  // Without any "_" the inner find gives npos, adding 1 wraps it to 0, and the outer search then
  // fails as well.
  const size_t second_separator = tree.find('_', tree.find('_') + 1);
  if (second_separator == std::string::npos) return false;
  field = Field(tree, second_separator + 1);
  return true;
}

}  // namespace

int64_t BytesToInt64LE(const std::string& bytes, int32_t count) {
  // A negative count becomes 0 before the cast, which would otherwise make it huge. The result is
  // not sign-extended: FF FF with count 2 gives 65535.
  const size_t used = std::min<size_t>({static_cast<size_t>(std::max(count, 0)), bytes.size(), 8});
  uint64_t value = 0;
  for (size_t i = 0; i < used; ++i) value |= uint64_t{static_cast<uint8_t>(bytes[i])} << (8 * i);
  return static_cast<int64_t>(value);
}

std::string Int64ToBytesLE(int32_t count, int64_t value) {
  std::string bytes;
  // The shift stops at 63, where only the sign is left, because shifting by 64 or more is
  // undefined; 300 in two bytes gives 2C 01.
  for (int32_t i = 0; i < count; ++i) bytes += static_cast<char>(value >> std::min(8 * i, 63));
  return bytes;
}

std::string Int64ToBinStr(int32_t count, int64_t value) {
  std::string text;
  for (int32_t bit = 8 * count - 1; bit >= 0; --bit) {
    // Bits from 64 up come out as '0', not as the sign; testing bit < 64 first also keeps the
    // shift defined.
    text += bit < 64 && (static_cast<uint64_t>(value) >> bit & 1) ? '1' : '0';
  }
  return text;
}

int64_t BinStrToInt64(const std::string& text) {
  uint64_t value = 0;
  // In a text of more than 64 characters the leading ones are shifted out.
  for (char c : text) value = value << 1 | (c == '1' ? 1 : 0);
  return static_cast<int64_t>(value);
}

std::string IPToStr(uint32_t address) {
  return Format("%u.%u.%u.%u", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF,
                address & 0xFF);
}

std::string IPToStrPadded(uint32_t address) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!text.empty()) text += '.';
    text += PadLeft(std::to_string(address >> shift & 0xFF), 3, '0');
  }
  return text;
}

uint32_t StrToIP(const std::string& text) {
  uint32_t address = 0;
  size_t from = 0;
  for (int part = 0; part < 4; ++part) {
    // The last part takes all the rest, so in "1.2.3.4.5" it is "4.5", which ReadDecimal refuses.
    const size_t end = part < 3 ? text.find('.', from) : text.size();
    uint32_t octet;
    if (end == std::string::npos || !ReadDecimal(text.substr(from, end - from), octet) ||
        octet > 255) {
      throw Exception(Format("StrToIP: '%s' is not an IPv4 address", text));
    }
    address = address << 8 | octet;
    from = end + 1;
  }
  return address;
}

std::string PadLeft(const std::string& text, size_t length, char fill) {
  return text.size() >= length ? text : std::string(length - text.size(), fill) + text;
}

std::string MACAddrToStr(uint32_t low, uint16_t high) {
  if (low == 0 && high == 0) return "";
  return Format("%.2X:%.2X:%.2X:%.2X:%.2X:%.2X", high >> 8, high & 0xFF, low >> 24,
                low >> 16 & 0xFF, low >> 8 & 0xFF, low & 0xFF);
}

std::string HexTextToBytes(const std::string& text) {
  std::string bytes;
  uint8_t value = 0;
  bool in_run = false;
  // The added blank closes a run that reaches the end of the text, which would otherwise give no
  // byte.
  for (char c : text + ' ') {
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      const int digit = std::isdigit(static_cast<unsigned char>(c))
                            ? c - '0'
                            : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
      value = static_cast<uint8_t>(value << 4 | digit);
      in_run = true;
    } else if (in_run) {
      if (bytes.size() < kMaxBytes) bytes += static_cast<char>(value);
      value = 0;
      in_run = false;
    }
  }
  return bytes;
}

bool IsFirmwareCompatible(const std::string& file_tree, const std::string& drive_tree,
                          bool& older) {
  older = false;
  if (file_tree == drive_tree) return true;
  if (file_tree.find('_') == std::string::npos || drive_tree.find('_') == std::string::npos) {
    return false;
  }
  // Only the file's family is translated; the drive's name is compared as it stands.
  if (CurrentFamilyName(Field(file_tree, 0)) != Field(drive_tree, 0)) return false;
  std::string file_version, drive_version;
  if (!VersionField(file_tree, file_version) || !VersionField(drive_tree, drive_version)) {
    return false;
  }
  uint32_t file_major, file_minor, drive_major, drive_minor;
  if (!ReadVersion(file_version, file_major, file_minor) ||
      !ReadVersion(drive_version, drive_major, drive_minor) || file_major != drive_major) {
    return false;
  }
  // A file of V3S12 serves a drive of V3S10 with older set, and one of V3S14 with older clear.
  older = drive_minor < file_minor;
  return true;
}

}  // namespace tav
