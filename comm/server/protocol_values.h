#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Conversions between the byte and text forms that telegrams, scans and data files use.

// Little-endian: byte 0 is the least significant. Only the first count bytes that exist count,
// and at most eight; count 0 gives 0.
int64_t BytesToInt64LE(const std::string& bytes, int32_t count);
// Count bytes, least significant first; bytes beyond the eighth repeat the sign.
std::string Int64ToBytesLE(int32_t count, int64_t value);

// The low count × 8 bits of the value as '0' and '1', most significant first.
std::string Int64ToBinStr(int32_t count, int64_t value);
// Each '1' counts as its binary digit; every other character as 0.
int64_t BinStrToInt64(const std::string& text);

// IPv4 addresses with the first octet in the high byte, as "192.168.1.10".
std::string IPToStr(uint32_t address);
std::string IPToStrPadded(uint32_t address);  // "192.168.001.010"
// Refuses anything but four decimal octets of 0 to 255 joined by ".".
uint32_t StrToIP(const std::string& text);
std::string PadLeft(const std::string& text, size_t length, char fill);

// "11:22:33:44:55:66" from the high part's upper byte down; all zero gives "".
std::string MACAddrToStr(uint32_t low, uint16_t high);

// Every run of hexadecimal digits gives one byte, the value of its last two digits; bytes after
// the 255th are dropped. "a5 3 0x1f" gives A5 03 00 1F.
std::string HexTextToBytes(const std::string& text);

// Whether a parameter-tree file serves the drive's firmware: tree names are fields joined by "_"
// (family, a second field, the version "V<major>S<minor>", more). Compatible when equal, or when
// family and major number agree; Older tells that the drive's minor number is below the file's.
bool IsFirmwareCompatible(const std::string& file_tree, const std::string& drive_tree,
                          bool& older);

}  // namespace tav
