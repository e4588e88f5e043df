/*
 * Decodes the drive's ring replies into TRingFields and turns entry and clock times into numbers
 * and text. ReadReply walks a reply through GetLEInt64, which moves one 1-based position along the
 * data, and SkipCount compares the pointers taken before and after a read. The reply to 01h has to
 * be read first, because the checks after every later reply rest on its entry size.
 */
#include "drive/ring/ring_fields.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

namespace {
constexpr int64_t kMsPerHour = 3600000;
constexpr size_t kWordBytes = 2;
}  // namespace

// The loop starts at the last byte, so the bytes 34h 12h at position 1 give 1234h and leave the
// position at 3.
int64_t GetLEInt64(const std::string& data, size_t& position, size_t count) {
  if (position < 1 || count > 8 || position - 1 + count > data.size()) {
    throw Exception(Format("ring reply of %d bytes too short", static_cast<int>(data.size())));
  }
  uint64_t value = 0;
  for (size_t i = count; i-- > 0;) {
    value = value << 8 | static_cast<uint8_t>(data[position - 1 + i]);
  }
  position += count;
  return static_cast<int64_t>(value);
}

void TRingFields::ReadReply(uint8_t sub_code, const std::string& data, TRingKind ring,
                            uint8_t address_width, bool after_read) {
  size_t position = 1;
  const auto word = [&] { return static_cast<int32_t>(GetLEInt64(data, position, kWordBytes)); };
  switch (sub_code) {
    case 0x01:
      RingInfoByte = static_cast<uint8_t>(GetLEInt64(data, position, 1));
      MsgSize = static_cast<uint8_t>(GetLEInt64(data, position, 1));
      break;
    case 0x02:
      // The message ring's address and size stand first in the reply, so the error ring steps over
      // them.
      if (ring == rkErrors) position += address_width + kWordBytes;
      BufferStartAddr = GetLEInt64(data, position, address_width);
      BufferSize = word();
      break;
    case 0x03:
      if (ring == rkErrors) position += 2 * kWordBytes;
      // The second 03h must leave PtrToNextMsg and NumberOfMsg as they were before the read, since
      // SkipCount needs both states.
      if (after_read) {
        PtrAfterRead = word();
      } else {
        PtrToNextMsg = word();
        NumberOfMsg = word();
      }
      break;
    default:
      break;
  }
  if (MsgSize == 0) throw Exception("ring entry size 0");
  if (sub_code == 0x02 && BufferSize < MsgSize) {
    throw Exception(Format("ring of %d bytes smaller than one entry of %d", BufferSize,
                           static_cast<int>(MsgSize)));
  }
}

int32_t TRingFields::SkipCount() const {
  if (MsgSize == 0) return 0;
  int32_t written = PtrAfterRead - PtrToNextMsg;
  if (written == 0) return 0;
  if (written < 0) written += BufferSize;
  // With 1000 bytes, entries of 100, 9 entries held and the pointer gone from 900 to 100, written
  // is -800 + 1000 = 200, so 2 + 9 - 10 = 1 entry is skipped.
  const int32_t skip = written / MsgSize + NumberOfMsg - BufferSize / MsgSize;
  return skip < 0 ? 0 : skip;
}

int64_t EntryMilliseconds(const TSLNamedCollection& entry) {
  // The upper part of each pair counts in steps of 65536: TimeMidLow 1 and TimeLow 5 make 65541
  // ms.
  const int64_t hours = entry.GetInteger("TimeMidHigh") + entry.GetInteger("TimeHigh") * 65536;
  return hours * kMsPerHour + entry.GetInteger("TimeLow") + entry.GetInteger("TimeMidLow") * 65536;
}

std::string FormatEventTime(int64_t milliseconds) {
  const auto ms = static_cast<uint64_t>(milliseconds);
  return Format("%6.6llu:%2.2llu:%2.2llu.%3.3llu",
                static_cast<unsigned long long>(ms / kMsPerHour),
                static_cast<unsigned long long>(ms % kMsPerHour / 60000),
                static_cast<unsigned long long>(ms % 60000 / 1000),
                static_cast<unsigned long long>(ms % 1000));
}

// The milliseconds count within the hour and are not carried into it: 12 hours and 125000 ms give
// "000012:02:05".
std::string FormatControllerTime(int64_t hours, int64_t milliseconds) {
  const auto ms = static_cast<uint64_t>(milliseconds);
  return Format("%6.6llu:%2.2llu:%2.2llu", static_cast<unsigned long long>(hours),
                static_cast<unsigned long long>(ms / 60000),
                static_cast<unsigned long long>(ms % 60000 / 1000));
}

}  // namespace tav
