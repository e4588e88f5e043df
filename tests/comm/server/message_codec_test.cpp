/*
 * Checks the text format of messages from both sides: the writer joins fields with TAB and lines
 * with CR, and the reader takes them apart again. The writer needs NewMessage first, then a
 * command to begin each line before its parameters, and TakeMessage hands the finished message
 * over. The reader moves forward only: GetCommand goes on to the next line, while the parameter
 * calls stay within the current one. A byte string is a count followed by that many hexadecimal
 * numbers.
 */
#include <gtest/gtest.h>

#include <functional>

#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "tests/support/messaging.h"

namespace tav {
namespace {

using Bytes = std::string;

class MessageCodecTest : public ::testing::Test {
 protected:
  MessageCodecTest() { test::CreateMessaging(); }

  void Read(const std::string& text) {
    TKxMessage* message = KxGetMessage();
    message->SetText(text);
    reader_.SetMessage(message);
  }
  static void ExpectFailure(const std::function<void()>& action, const std::string& text) {
    try {
      action();
      ADD_FAILURE() << "no exception, expected " << text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), text);
    }
  }

  TMessageWriter writer_;
  TMessageReader reader_;
};

TEST_F(MessageCodecTest, LinesParametersHexNumbersAndByteStrings) {
  writer_.NewMessage();
  writer_.PutCommand("OpenDevice");
  writer_.PutParameter("COM3");
  writer_.PutHexParameter(0);
  writer_.PutHexParameter(0xC0A8010A);
  writer_.PutHexCommand(0x1F);
  writer_.PutHexParameter(10);
  writer_.PutHexBytes(Bytes("\x01\x00\xAB", 3));
  TKxMessage* message = writer_.TakeMessage();
  EXPECT_EQ(writer_.GetMessage(), nullptr);
  EXPECT_EQ(message->GetText(), "OpenDevice\tCOM3\t0\tC0A8010A\r1F\tA\t3\t1\t0\tAB");

  reader_.SetMessage(message);
  EXPECT_EQ(reader_.GetCommand(), "OpenDevice");
  EXPECT_EQ(reader_.GetParameter(), "COM3");
  EXPECT_EQ(reader_.GetCommand(), "1F");  // skips what is left of the line
  EXPECT_EQ(reader_.GetHexParameter(), 10u);
  EXPECT_EQ(reader_.GetHexBytes(), Bytes("\x01\x00\xAB", 3));
  // Text that is used up reads as empty, both for a parameter and for a command, whereas a missing
  // hexadecimal number raises an exception.
  EXPECT_EQ(reader_.GetParameter(), "");
  EXPECT_EQ(reader_.GetCommand(), "");
}

TEST_F(MessageCodecTest, HexNumbersReadInEitherCaseUpTo32Bits) {
  // The value sets the limit, not the number of digits: 0000000001 has ten digits and reads as 1,
  // while 100000000 with nine is refused in the next test.
  Read("x\tff\t0000000001\tFFFFFFFF\t0");
  EXPECT_EQ(reader_.GetCommand(), "x");
  EXPECT_EQ(reader_.GetHexParameter(), 0xFFu);
  EXPECT_EQ(reader_.GetHexParameter(), 1u);
  EXPECT_EQ(reader_.GetHexParameter(), 0xFFFFFFFFu);
  EXPECT_EQ(reader_.GetHexParameter(), 0u);
}

TEST_F(MessageCodecTest, MalformedNumbersAndByteStringsRaise) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"x", "TMessageReader: a hexadecimal number is missing"},
      {"x\t\t1", "TMessageReader: a hexadecimal number is missing"},
      {"x\t1G", "TMessageReader: '1G' is not a hexadecimal number"},
      {"x\t-1", "TMessageReader: '-1' is not a hexadecimal number"},
      {"x\t100000000", "TMessageReader: '100000000' is not a hexadecimal number"},
      {"x\t3\t1\t2", "TMessageReader: a hexadecimal number is missing"},  // count above the bytes
      {"x\t1\t100", "TMessageReader.GetHexBytes: 100 is not a byte"},
      {"x\t2\t1\r5", "TMessageReader: a hexadecimal number is missing"},  // not past the line
  };
  for (const auto& c : cases) {
    Read(c.text);
    // Steps over the x, so that GetHexBytes starts at the count. In "3, 1, 2" the count asks for a
    // third byte that is not there; in "1, 100" the number is valid but, as 0x100, too large for a
    // byte.
    reader_.GetCommand();
    ExpectFailure([this] { reader_.GetHexBytes(); }, c.error);
  }
}

TEST_F(MessageCodecTest, EmptyLinesAndMessages) {
  Read("");
  EXPECT_EQ(reader_.GetCommand(), "");
  // Two empty lines come before the 2. An empty command can therefore mean an empty line as well
  // as the end of the message.
  Read("\r\r2");
  EXPECT_EQ(reader_.GetCommand(), "");
  EXPECT_EQ(reader_.GetCommand(), "");
  EXPECT_EQ(reader_.GetCommand(), "2");
  EXPECT_EQ(reader_.GetCommand(), "");
}

TEST_F(MessageCodecTest, TheWriterRefusesWhatWouldBreakTheFormat) {
  ExpectFailure([this] { writer_.PutCommand("x"); }, "TMessageWriter.PutCommand: no message");
  writer_.NewMessage();
  ExpectFailure([this] { writer_.PutCommand(""); }, "PutCommand: Empty Data");
  ExpectFailure([this] { writer_.PutParameter("a"); },
                "TMessageWriter.PutParameter: need a PutCommand first");
  ExpectFailure([this] { writer_.PutHexParameter(1); },
                "TMessageWriter.PutParameter: need a PutCommand first");
  // With a command in place parameters are allowed, so the errors that follow come from the
  // field's content: empty, or holding a separator that would split it in two when read.
  writer_.PutCommand("c");
  ExpectFailure([this] { writer_.PutParameter(""); }, "TMessageWriter.PutParameter: Empty Data");
  ExpectFailure([this] { writer_.PutParameter("a\tb"); },
                "TMessageWriter.PutParameter: field holds TAB or CR");
  ExpectFailure([this] { writer_.PutCommand("a\rb"); },
                "TMessageWriter.PutCommand: field holds TAB or CR");
  TKxMessage* message = writer_.TakeMessage();
  // The refused calls left nothing in the text, neither a separator nor part of a field.
  EXPECT_EQ(message->GetText(), "c");
  // This message goes to no reader, so the test releases it itself.
  KxReleaseMessage(message);
}

}  // namespace
}  // namespace tav
