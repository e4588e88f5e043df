#pragma once

#include <string>

namespace tav {

// The block classes' data as scripts write it: two hexadecimal digits per byte, in order.

// Digits of either case. A text of odd length raises "HexToBin: length of string must be a
// multiple of 2", a pair that is no hexadecimal number the number parser's conversion error.
std::string HexToBin(const std::string& text);
// Upper-case digits.
std::string BinToHex(const std::string& bytes);

}  // namespace tav
