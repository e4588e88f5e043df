#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace tav {

// What one read of an Intel HEX file gives.
enum class THexRecordKind : uint8_t {
  Data,             // Address and Bytes hold the record
  ExtendedAddress,  // the upper 16 address bits of the data records that follow changed
  End,              // the end record; nothing after it is read
  FormatError,
};

// Reads the records of an Intel HEX file (upper-case digits; types 00, 01 and 04) one at a time
// from a stream read byte by byte. CR LF, LF and CR each end a record; an empty line, a byte that
// is no digit, a count that does not match the record's digits, a wrong checksum and an end of
// the file before the end record are format errors, so a damaged file never passes a record on.
class THexRecordReader {
 public:
  explicit THexRecordReader(std::istream& input) : input_(input) {}

  THexRecordKind Next();

  uint32_t Address() const { return address_; }  // of the last data record, extended
  const std::string& Bytes() const { return bytes_; }  // of the last data record
  uint64_t BytesRead() const { return bytes_read_; }

 private:
  bool ReadRecordText();  // false on a format error
  THexRecordKind Decode();

  std::istream& input_;
  uint64_t bytes_read_ = 0;
  bool line_feed_may_follow_ = false;  // the last record ended with CR
  bool ended_ = false;
  uint32_t extended_address_ = 0;
  std::string text_;  // the digits of the record in hand
  uint32_t address_ = 0;
  std::string bytes_;
};

}  // namespace tav
