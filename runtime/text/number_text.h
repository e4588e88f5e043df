#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Conversions between numbers and their texts, with "." as decimal separator whatever the locale.

// Decimal digits, or "$" and hexadecimal digits, with an optional sign and leading blanks; else
// raises "'%s' is not a valid integer value". Up to 16 hexadecimal digits fill all 64 bits.
int64_t StrToInt64(const std::string& text);
// The same in 32 bits, with "x", "X", "0x" and "0X" as hexadecimal prefixes beside "$"; up to 8
// hexadecimal digits fill all 32 bits, so "$FFFFFFFF" is -1.
int32_t StrToInt(const std::string& text);
// StrToInt's prefixes in 64 bits: "$FFFFFFFF" is 4294967295, "0xFFFFFFFFFFFFFFFF" is -1.
int64_t StrToInt64AnyPrefix(const std::string& text);

// A decimal real with optional sign, fraction and exponent, blanks around it allowed; else
// raises "'%s' is not a valid floating point value".
double StrToFloat(const std::string& text);

// The general form with 15 significant digits: fixed notation without trailing zeros from 1E-5
// up to 15 integer digits ("100", "0.5", "0.00001"), scientific notation outside ("9E-6",
// "1.5E20"); "NAN", "INF", "-INF".
std::string FloatToStr(double value);

}  // namespace tav
