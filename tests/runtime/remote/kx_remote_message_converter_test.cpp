/*
 * Checks that messages become frames and come back unchanged, and that payloads and header fields
 * out of range are refused with an exact text. A helper fills a pooled message, encodes it and
 * returns the frame; the round-trip tests decode it into a second pooled message, which they must
 * release themselves.
 */
#include "runtime/remote/kx_remote_message_converter.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

using Converter = TKxRemoteMessageConverter;
using test::MessageOf;

class RemoteMessageConverterTest : public ::testing::Test {
 protected:
  static std::string Frame(uint16_t source, uint16_t receiver, uint8_t type,
                           const std::string& payload) {
    TKxMessage* message = KxGetMessage();
    message->SetSourceNode(source);
    message->SetReceiver(receiver, 0, type);
    message->SetText(payload);
    std::string frame = Converter::Encode(*message);
    KxReleaseMessage(message);
    return frame;
  }

  test::MessagingCreated messaging_;
};

TEST_F(RemoteMessageConverterTest, AFrameIsThePlainHeaderAndTheScrambledPayload) {
  const std::string frame = Frame(3, 7, 4, "ABC");
  // The header has 21 digits: eight for the payload length, five for the source node, five for the
  // receiver node and three for the type. With three payload bytes that makes 24.
  EXPECT_EQ(frame.size(), 24u);
  EXPECT_EQ(frame.substr(0, 21), "000000030000300007004");
  // Pinned: builds of the program must keep understanding each other's frames.
  EXPECT_EQ(frame.substr(21), "\xE6\xA6\x62");

  TKxMessage* message = Converter::Decode(frame);
  EXPECT_EQ(message->SourceNode(), 3);
  EXPECT_EQ(message->ReceiverNode(), 7);
  EXPECT_EQ(message->Type(), 4);
  EXPECT_EQ(message->GetText(), "ABC");
  KxReleaseMessage(message);
}

TEST_F(RemoteMessageConverterTest, EveryByteValueComesBackAtEveryPlace) {
  std::string payload;
  for (int round = 0; round < 2; ++round) {
    for (int value = 0; value < 256; ++value) payload += static_cast<char>(value);
  }
  payload += payload.substr(0, 255);  // the values meet the key at other places too
  const std::string frame = Frame(65535, 0, 255, payload);
  // The length is 2 * 256 + 255 = 767, while source 65535 and type 255 are the largest values
  // their fields accept.
  EXPECT_EQ(frame.substr(0, 21), "000007676553500000255");
  // The round trip alone would also pass if both directions left the payload as it is, so the
  // frame must differ from it.
  EXPECT_NE(frame.substr(21), payload);
  TKxMessage* message = Converter::Decode(frame);
  EXPECT_EQ(message->GetText(), payload);
  KxReleaseMessage(message);
}

TEST_F(RemoteMessageConverterTest, ADecodedMessageKeepsNoDomainOfItsLastUse) {
  TKxMessage* used = KxGetMessage();
  used->SetSourceDomain(22);
  used->SetReceiverDomain(100);
  KxReleaseMessage(used);  // the pool hands it out again next

  // Frame takes and releases a message of its own before Decode takes one, so a 22 or 100 found
  // here would be left over from the earlier use.
  TKxMessage* message = Converter::Decode(Frame(1, 2, 3, ""));
  EXPECT_EQ(message->SourceDomain(), 0);
  EXPECT_EQ(message->ReceiverDomain(), 0);
  KxReleaseMessage(message);
}

TEST_F(RemoteMessageConverterTest, APayloadAboveTheLimitIsRefused) {
  TKxMessage* message = KxGetMessage();
  message->SetText(std::string(Converter::kMaxPayload + 1, 'x'));
  EXPECT_EQ(MessageOf([&] { Converter::Encode(*message); }),
            "TKxRemoteMessageConverter.Encode: payload of 16777217 characters above the limit of "
            "16777216");
  KxReleaseMessage(message);
}

TEST_F(RemoteMessageConverterTest, HeadersThatCannotBeTrustedAreRefused) {
  // Each header but the last has 21 characters and one bad field. A blank or a minus sign within a
  // field is refused like a letter; the last header is one character short.
  struct Case {
    std::string header;
    std::string fault;
  } const cases[] = {
      {"0000000x0000300007004", "frame header is no number"},
      {"00000003 000300007004", "frame header is no number"},
      {"000000030000300007-04", "frame header is no number"},
      {"167772170000300007004", "frame length 16777217 above 16777216"},
      {"000000036553600007004", "source node 65536 above 65535"},
      {"000000030000365536004", "receiver node 65536 above 65535"},
      {"000000030000300007256", "type 256 above 255"},
      {"00000003000030000700", "frame header cut short"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf([&] { Converter::ReadHeader(c.header); }), c.fault) << c.header;
  }
  // The limits are inclusive: 16777216, 65535, 65535 and 255 side by side are still accepted.
  const TKxRemoteFrameHeader largest = Converter::ReadHeader("167772166553565535255");
  EXPECT_EQ(largest.length, Converter::kMaxPayload);
  EXPECT_EQ(largest.source_node, 65535);
  EXPECT_EQ(largest.receiver_node, 65535);
  EXPECT_EQ(largest.type, 255);
}

}  // namespace
}  // namespace tav
