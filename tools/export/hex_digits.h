#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The low bytes of the value as upper-case hexadecimal digits: two, four or eight of them
// (eight show the low 32 bits).
std::string HexDigits(int64_t value, int32_t digits);
// The same appended to the text, for rows written by the thousand.
void AppendHexDigits(std::string& text, int64_t value, int32_t digits);

}  // namespace tav
