#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tav {

// Little-endian fields of the edition table's device images. A read past the end of the text
// raises "<what>: short image", so that a short answer ends its read instead of being guessed.
// ReadIntLE: count (1 to 4) bytes at index as an unsigned value, 4 bytes as signed 32-bit;
// index moves on by count.
int64_t ReadIntLE(const std::string& text, size_t& index, int count, const char* what);
// count bytes cut at the first zero byte; index moves on by count.
std::string ReadZString(const std::string& text, size_t& index, int count, const char* what);
std::string IntToBytes2LE(uint32_t value);
std::string IntToBytes4LE(uint32_t value);
// text cut or padded with zero bytes to size.
std::string ZeroPadded(const std::string& text, size_t size);
// step times value / step rounded to the nearest integer, halves to the even one.
int32_t RoundToMultiple(int32_t value, int32_t step);

}  // namespace tav
