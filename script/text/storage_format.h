#pragma once

#include <cstdint>
#include <string>

#include "script/values/sl_char_stream.h"

namespace tav {

// How a storage holds its script value: plain script text, or script text enciphered behind the
// "%SLE" header.
enum TStorageFormat : uint8_t { sfUnknown = 0, sfASCII = 1, sfEASCII = 2 };

// Read, write or both; the same numbers as a stream's access.
using TStorageAccess = TSLStreamAccess;

// "R", "W", "RW" in any letter case; anything else raises "illegal access attribute '<TEXT>'".
TStorageAccess StrToStorageAccess(const std::string& text);
// "UNKNOWN", "ASCII", "EASCII" in any letter case; anything else raises
// "unknown storage object format '<text>'".
TStorageFormat StrToStorageFormat(const std::string& text);
// "ascii", "eascii", or "unknown" for any other value.
std::string StorageFormatToStr(TStorageFormat format);

}  // namespace tav
