#pragma once

#include <string>

namespace tav {

class TCurve;

// The images of a curve as the drive keeps it, and the text block of the raw-data export.

// The info record's 70 bytes, little endian, fields in record order: each integer as its low
// bytes (values that do not fit are cut), the name as its first 22 characters filled up with
// NUL bytes.
std::string InfoImage(const TCurve& curve);
// Each setpoint as its low "DataTypeSize" bytes, little endian.
std::string DataImage(const TCurve& curve);
// The bytes as lines of four, each written last byte first as upper-case hex digits and "h"
// (the 32-bit little-endian word: 46 00 03 0B gives "0B030046h"), with "00" for the bytes a
// last group lacks and CR LF after each line; no bytes give one line "00000000h".
std::string HexLines(const std::string& bytes);
// The curve as a block of lines ended by CR LF: an empty line, "@StartObject,Curve", its name,
// ID and image sizes, both images as hex lines, "@EndObject".
std::string CurveTextBlock(const TCurve& curve);

}  // namespace tav
