/*
 * Checks the decoding and arithmetic behind a ring read without a drive. Replies 01h, 02h and 03h
 * fill a TRingFields in turn: entry size, then start address and buffer size, then write pointer
 * and entry count. The order matters, because the buffer size is checked against the entry size
 * taken from the earlier reply. The pointer is held once from before a read and once from after
 * it, and SkipCount compares the two. Time formatting is tested apart from that.
 */
#include "drive/ring/ring_fields.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"

namespace tav {
namespace {

TRingFields Ring(int32_t before, int32_t after, int32_t count) {
  TRingFields ring;
  ring.MsgSize = 16;
  ring.BufferSize = 1024;  // 64 entries
  ring.PtrToNextMsg = before;
  ring.PtrAfterRead = after;
  ring.NumberOfMsg = count;
  return ring;
}

// With 1000 before and 8 after, the pointer moved (8 - 1000 + 1024) / 16 = 2 entries. A full ring
// has no free slot, so those two replaced the oldest; with 10 entries there are 54 free slots and
// nothing is lost.
TEST(RingFieldsTest, TheEntriesOverwrittenDuringAReadAreSkipped) {
  const struct {
    int32_t before, after, count, skip;
  } cases[] = {
      {100, 132, 64, 2},  // two entries written into a full ring
      {1000, 8, 64, 2},   // the same, the pointer wrapped
      {100, 132, 10, 0},  // room for them
      {1000, 8, 10, 0},
      {100, 100, 64, 0},  // nothing written
      {0, 1008, 64, 63},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Ring(c.before, c.after, c.count).SkipCount(), c.skip)
        << c.before << " to " << c.after << " with " << c.count;
  }
}

TEST(RingFieldsTest, RepliesFillTheFieldsOfTheirOwnRing) {
  // Little endian, five bytes a ring: 00 10 24 is address 241000h and 00 04 is 1024 bytes; the
  // error ring follows with 242000h and 512.
  const std::string addresses("\x00\x10\x24\x00\x04\x00\x20\x24\x00\x02", 10);
  TRingFields messages;
  messages.ReadReply(0x01, std::string("\x03\x10", 2), rkMessages, 3, false);
  messages.ReadReply(0x02, addresses, rkMessages, 3, false);
  EXPECT_EQ(messages.RingInfoByte, 3);
  EXPECT_EQ(messages.BufferStartAddr, 0x241000);
  EXPECT_EQ(messages.BufferSize, 1024);
  TRingFields errors;
  errors.ReadReply(0x01, std::string("\x03\x10", 2), rkErrors, 3, false);
  errors.ReadReply(0x02, addresses, rkErrors, 3, false);
  EXPECT_EQ(errors.BufferStartAddr, 0x242000);
  EXPECT_EQ(errors.BufferSize, 512);
  // Four bytes a ring, pointer before count, so the error ring takes 20 00 as 32 and 02 00 as 2.
  const std::string pointers("\x10\x00\x01\x00\x20\x00\x02\x00", 8);
  errors.ReadReply(0x03, pointers, rkErrors, 3, false);
  EXPECT_EQ(errors.PtrToNextMsg, 32);
  EXPECT_EQ(errors.NumberOfMsg, 2);
  // The final true marks the reply as taken after the read: its pointer goes to PtrAfterRead and
  // leaves PtrToNextMsg alone.
  errors.ReadReply(0x03, std::string("\x00\x00\x00\x00\x40\x00\x03\x00", 8), rkErrors, 3, true);
  EXPECT_EQ(errors.PtrAfterRead, 64);
  EXPECT_EQ(errors.PtrToNextMsg, 32);
}

TEST(RingFieldsTest, ShortRepliesAndImpossibleSizesRaise) {
  TRingFields ring;
  EXPECT_THROW(ring.ReadReply(0x01, std::string("\x03", 1), rkErrors, 3, false), Exception);
  EXPECT_THROW(ring.ReadReply(0x01, std::string("\x03\x00", 2), rkErrors, 3, false), Exception);
  // Sets the entry size to 16, against which the ring size of 8 below is too small.
  ring.ReadReply(0x01, std::string("\x03\x10", 2), rkErrors, 3, false);
  // The error ring's fields lie behind the message ring's.
  EXPECT_THROW(ring.ReadReply(0x02, std::string(5, '\x01'), rkErrors, 3, false), Exception);
  // A ring smaller than one entry.
  EXPECT_THROW(ring.ReadReply(0x02, std::string("\0\0\0\0\0\0\0\0\x08\0", 10), rkErrors, 3, false),
               Exception);
  // One byte short of the eight that hold both rings' pointers and counts.
  EXPECT_THROW(ring.ReadReply(0x03, std::string(7, '\0'), rkErrors, 3, false), Exception);
}

TEST(RingFieldsTest, TimesShowHoursMinutesSecondsAndMilliseconds) {
  const int64_t ms = (12 * 3600 + 3 * 60 + 4) * 1000 + 500;
  EXPECT_EQ(FormatEventTime(ms), "000012:03:04.500");
  EXPECT_EQ(FormatEventTime(0), "000000:00:00.000");
  EXPECT_EQ(FormatControllerTime(12, 184500), "000012:03:04");
  const TRef<TSLDictionary> entry = MakeRef<TSLDictionary>();
  // The time is split into 16-bit words: 184500 is 2 * 65536 + 53428 milliseconds within the hour,
  // and the hours are 1 * 65536 + 12.
  entry->SetInteger("TimeLow", 184500 & 0xFFFF);
  entry->SetInteger("TimeMidLow", 184500 >> 16);
  entry->SetInteger("TimeMidHigh", 12);
  entry->SetInteger("TimeHigh", 1);
  EXPECT_EQ(EntryMilliseconds(*entry), (65536 + 12) * 3600000LL + 184500);
}

}  // namespace
}  // namespace tav
