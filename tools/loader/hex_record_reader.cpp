/*
 * Reads Intel HEX records from a stream one at a time and checks each. Next first collects a
 * record's digits in text_, then Decode verifies them and updates the address and bytes. The
 * extended address carries over to later data records, and after an end record Next returns End
 * without reading on.
 */
#include "tools/loader/hex_record_reader.h"

namespace tav {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
// Count, address, type and checksum take ten digits; a count of 255 adds 510.
constexpr size_t kFrameDigits = 10;
constexpr size_t kMaxRecordDigits = kFrameDigits + 2 * 255;

constexpr uint8_t kDataType = 0x00;
constexpr uint8_t kEndType = 0x01;
constexpr uint8_t kExtendedLinearAddressType = 0x04;

bool IsUpperHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

// Holds only for digits that IsUpperHexDigit accepts.
uint8_t DigitValue(char c) { return static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10); }

// The byte written by the two digits at index 2 * i of the record's text.
uint8_t ByteAt(const std::string& text, size_t i) {
  return static_cast<uint8_t>(DigitValue(text[2 * i]) << 4 | DigitValue(text[2 * i + 1]));
}

}  // namespace

THexRecordKind THexRecordReader::Next() {
  if (ended_) return THexRecordKind::End;
  if (!ReadRecordText()) return THexRecordKind::FormatError;
  return Decode();
}

bool THexRecordReader::ReadRecordText() {
  bool in_record = false;
  for (;;) {
    const int got = input_.get();
    // A record counts only once its line end is read, so input that stops before that is a format
    // error.
    if (got == std::char_traits<char>::eof()) return false;
    ++bytes_read_;
    const char c = static_cast<char>(got);
    if (!in_record) {
      // A record ended by a carriage return is returned before its line feed is read, so one line
      // feed is skipped here. A blank line still fails.
      if (c == kLineFeed && line_feed_may_follow_) {
        line_feed_may_follow_ = false;
      } else if (c == ':') {
        in_record = true;
        text_.clear();
      } else {
        return false;
      }
    } else if (c == kCarriageReturn || c == kLineFeed) {
      line_feed_may_follow_ = c == kCarriageReturn;
      return true;
    } else if (!IsUpperHexDigit(c) || text_.size() == kMaxRecordDigits) {
      // The length limit stops a line without a break from growing the text without end.
      return false;
    } else {
      text_.push_back(c);
    }
  }
}

THexRecordKind THexRecordReader::Decode() {
  if (text_.size() < kFrameDigits || text_.size() % 2 != 0) return THexRecordKind::FormatError;
  const size_t count = ByteAt(text_, 0);
  // The count must match the digits present, so ByteAt stays within the text below: 3 data bytes
  // need 16 digits.
  if (text_.size() != kFrameDigits + 2 * count) return THexRecordKind::FormatError;
  uint8_t sum = 0;
  for (size_t i = 0; i < text_.size() / 2; ++i) sum = static_cast<uint8_t>(sum + ByteAt(text_, i));
  // The checksum makes all bytes add up to 0 modulo 256: 02 00 00 04 08 00 F2 sums to 100h.
  if (sum != 0) return THexRecordKind::FormatError;
  const uint32_t offset = static_cast<uint32_t>(ByteAt(text_, 1) << 8 | ByteAt(text_, 2));
  switch (ByteAt(text_, 3)) {
    case kDataType:
      // After an extended address of 0800h, offset 1234h gives 08001234h.
      address_ = extended_address_ + offset;
      bytes_.clear();
      for (size_t i = 0; i < count; ++i) bytes_.push_back(static_cast<char>(ByteAt(text_, 4 + i)));
      return THexRecordKind::Data;
    case kEndType:
      ended_ = true;
      return THexRecordKind::End;
    case kExtendedLinearAddressType:
      if (count != 2) return THexRecordKind::FormatError;
      // The cast precedes the shift by 16, which could overflow a signed int.
      extended_address_ = static_cast<uint32_t>(ByteAt(text_, 4) << 8 | ByteAt(text_, 5)) << 16;
      return THexRecordKind::ExtendedAddress;
    default:
      return THexRecordKind::FormatError;
  }
}

}  // namespace tav
