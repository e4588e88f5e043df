#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Integers written with the digits 0-9 and A-Z in a base from 2 to 36, or with the digits of
// an alphabet whose length is the base. A negative value is "-" and the digits of its
// magnitude; there are no leading zeros.

// A base outside 2..36 raises "IntToStrBaseX: Base must between 2 and 36".
std::string IntToStrBaseX(int32_t base, int64_t value);
// Letters in either case; any base is taken, so every digit not below it raises. An empty
// text, or "-" alone, is 0; values wrap around on 64 bits.
int64_t StrBaseXToInt(const std::string& text, int64_t base);
// The value of one digit 0-9, A-Z or a-z.
int32_t Char36ToInt(char digit);

// The alphabet has two digits at least.
std::string IntToStrChArr(const std::string& alphabet, int64_t value);
// Digits compare exactly, so lower-case letters are no digits of an upper-case alphabet.
int64_t StrChArrToInt(const std::string& text, const std::string& alphabet);

// The digits 0-9 and the capital letters without O.
inline constexpr const char* kBase35Alphabet = "0123456789ABCDEFGHIJKLMNPQRSTUVWXYZ";

}  // namespace tav
