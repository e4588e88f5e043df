#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TSLNamedCollection;

// Which of the drive's two rings a service reads; both answer in one reply of each request.
enum TRingKind : uint8_t { rkMessages = 0, rkErrors = 1 };

// Where a drive keeps one ring of fixed-size entries and where it stood during the last read.
// Every field comes from the drive's replies to the ring command 04h.
struct TRingFields {
  uint8_t RingInfoByte = 0;
  uint8_t MsgSize = 0;  // bytes of one entry
  int64_t BufferStartAddr = 0;
  int32_t BufferSize = 0;  // bytes
  int32_t PtrToNextMsg = 0;
  int32_t NumberOfMsg = 0;
  int32_t PtrAfterRead = 0;

  // Reads the ring's fields from the data of a reply to sub-code 01h, 02h (addresses of
  // address_width bytes) or 03h (into PtrAfterRead when after_read). A reply too short for the
  // ring's fields, an entry size of 0 or a ring smaller than one entry raises.
  void ReadReply(uint8_t sub_code, const std::string& data, TRingKind ring, uint8_t address_width,
                 bool after_read);

  // How many of the oldest entries of a read the drive overwrote while the reader ran: the
  // entries written since PtrToNextMsg beyond the free room of the ring; 0 when none.
  int32_t SkipCount() const;
};

// Count bytes of data from the 1-based position, the first the least significant; the position
// moves past them. A reply shorter than that raises.
int64_t GetLEInt64(const std::string& data, size_t& position, size_t count);

// The entry's time parts ("TimeLow", "TimeMidLow": milliseconds; "TimeMidHigh", "TimeHigh":
// hours) in milliseconds.
int64_t EntryMilliseconds(const TSLNamedCollection& entry);
// "hhhhhh:mm:ss.mmm".
std::string FormatEventTime(int64_t milliseconds);
// The drive's clock as "hhhhhh:mm:ss".
std::string FormatControllerTime(int64_t hours, int64_t milliseconds);

}  // namespace tav
