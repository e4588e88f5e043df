/*
 * Checks the byte buffer, which stores its bytes in a chain of pooled segments, and the pointer
 * that reads them back in order. A buffer takes segments as bytes are added, and Clear returns
 * them to the global BufferSegmentPool, where the next buffer finds them. A pointer needs
 * SetBuffer before any other call, and reading at the end raises an exception. The fixture sets up
 * the messaging for each test, so the pool exists before the first byte is added.
 */
#include "runtime/messages/kx_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/messages/kx_buffer_pointer.h"
#include "tests/support/debug_capture.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

class BufferTest : public ::testing::Test {
 protected:
  void SetUp() override { test::CreateMessaging(); }

  static int SegmentsOf(const TKxBuffer& buffer) {
    int count = 0;
    for (const TKxBufferSegment* s = buffer.FirstSegment(); s; s = s->Next) ++count;
    return count;
  }
  // Tests for the end before each read, because GetByte raises there. An empty buffer therefore
  // gives an empty result.
  static std::vector<uint8_t> Read(const TKxBuffer& buffer) {
    std::vector<uint8_t> bytes;
    TKxBufferPointer pointer;
    pointer.SetBuffer(buffer);
    while (!pointer.EndOfBuffer()) {
      bytes.push_back(pointer.GetByte());
      pointer.Increment();
    }
    return bytes;
  }
};

// The sizes lie on both sides of the segment limits, where an extra or a missing segment would
// show.
TEST_F(BufferTest, GrowsOneSegmentPerStartedHundredAndTwentyEightBytes) {
  for (int size : {0, 1, 128, 129, 256, 257}) {
    TKxBuffer buffer;
    std::vector<uint8_t> written;
    for (int i = 0; i < size; ++i) {
      // Within 256 bytes no value repeats, since 7 is odd and the cast wraps at 256, so a lost or
      // swapped byte is noticed.
      written.push_back(static_cast<uint8_t>(i * 7));
      buffer.AddByte(written.back());
    }
    EXPECT_EQ(buffer.Size(), size);
    // Rounds up: 0 bytes need no segment, 128 need 1, 129 need 2 and 257 need 3.
    EXPECT_EQ(SegmentsOf(buffer), (size + 127) / 128) << size;
    EXPECT_EQ(Read(buffer), written) << size;
  }
}

TEST_F(BufferTest, ClearGivesTheSegmentsBackForTheNextBufferToReuse) {
  TKxBuffer buffer;
  for (int i = 0; i < 129; ++i) buffer.AddByte(1);
  // The addresses and the creation count are noted before Clear, which unlinks the segments from
  // the buffer.
  const TKxBufferSegment* first = buffer.FirstSegment();
  const TKxBufferSegment* second = first->Next;
  const int32_t created = BufferSegmentPool->CreatedCount();
  buffer.Clear();
  EXPECT_EQ(buffer.Size(), 0);
  EXPECT_EQ(buffer.FirstSegment(), nullptr);
  TKxBuffer next;
  // 200 bytes need two segments, just as many as the 129 gave back, so the pool must not create
  // another.
  for (int i = 0; i < 200; ++i) next.AddByte(2);
  EXPECT_EQ(BufferSegmentPool->CreatedCount(), created);
  EXPECT_EQ(SegmentsOf(next), 2);
  const TKxBufferSegment* reused[] = {next.FirstSegment(), next.FirstSegment()->Next};
  // The order in which the pool hands the two segments out is left open.
  EXPECT_TRUE((reused[0] == first && reused[1] == second) ||
              (reused[0] == second && reused[1] == first));
}

TEST_F(BufferTest, ASecondSegmentPoolIsRefused) {
  // The fixture has already made the pool, so this call is the second one.
  EXPECT_EQ(test::MessageOf(KxCreateBufferSegmentPool),
            "KxCreateBufferSegmentPool: pool already exists");
}

TEST_F(BufferTest, IncrementStopsAtTheEnd) {
  TKxBuffer buffer;
  buffer.AddByte(5);
  TKxBufferPointer pointer;
  pointer.SetBuffer(buffer);
  pointer.Increment();
  // The buffer holds one byte, so this second step must leave the position at 1. That is why the
  // byte appended below is the next one read.
  pointer.Increment();
  EXPECT_EQ(pointer.Position(), 1);
  EXPECT_TRUE(pointer.EndOfBuffer());
  buffer.AddByte(6);  // a byte appended later is read on
  EXPECT_EQ(pointer.GetByte(), 6);
}

TEST_F(BufferTest, ReadingPastTheEndLogsTheLengthButNoByte) {
  test::DebugCapture capture;
  TKxBuffer buffer;
  for (char c : std::string("secret")) buffer.AddByte(static_cast<uint8_t>(c));
  TKxBufferPointer pointer;
  pointer.SetBuffer(buffer);
  for (int i = 0; i < 6; ++i) pointer.Increment();
  EXPECT_EQ(test::MessageOf([&] { pointer.GetByte(); }),
            "TKxBufferPointer.GetByte: Read at End of Buffer");
  // The log line may tell the length, here 6, but nothing of the content.
  EXPECT_EQ(capture.Lines(),
            (std::vector<std::string>{
                "[0000] ***INFO: TKxBufferPointer.GetByte: the buffer holds 6 bytes"}));
}

TEST_F(BufferTest, APointerWithoutBufferFails) {
  TKxBufferPointer pointer;
  // Each operation must check for a missing buffer itself and name itself in the message.
  const std::pair<std::function<void()>, const char*> cases[] = {
      {[&] { pointer.EndOfBuffer(); }, "TKxBufferPointer.EndOfBuffer: Invalid Buffer"},
      {[&] { pointer.GetByte(); }, "TKxBufferPointer.GetByte: Invalid Buffer"},
      {[&] { pointer.Increment(); }, "TKxBufferPointer.Increment: Invalid Buffer"},
  };
  for (const auto& [operation, text] : cases) EXPECT_EQ(test::MessageOf(operation), text);
}

}  // namespace
}  // namespace tav
