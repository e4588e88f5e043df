#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Text helpers that the variable types and the parameter list share.

// A blank or a tab.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
// The low bytes × 8 bits set.
uint64_t WidthMask(int32_t bytes);
// Without blanks and tabs at both ends.
std::string TrimBlanks(const std::string& text);
// Hexadecimal digits, blanks and tabs around them, optionally "$" before and one "h" or "H"
// after; "Invalid Hexadecimal Value!" when empty, the number reader's error when no number.
uint64_t ReadVarHexText(const std::string& text);
// Raises the error of a text too long for the values of its type.
[[noreturn]] void RaiseDataLength();

}  // namespace tav
