#include <gtest/gtest.h>

#include <string>

#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string_stream.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

TRef<TSLStringStream> TextStream(const std::string& text) {
  auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  return stream;
}

TEST(LookaheadStreamTest, CrLfAndCrLfEachEndOneLine) {
  const struct {
    const char* text;
    int32_t lines;
  } cases[] = {{"a", 1},      {"a\rb", 2}, {"a\nb", 2},    {"a\r\nb", 2},
               {"a\n\rb", 3}, {"\r\r", 3}, {"\r\n\r\n", 3}};
  for (const auto& c : cases) {
    TSLLookaheadStream stream(TextStream(c.text).Get());
    while (!stream.Eof()) stream.ReadChar();
    EXPECT_EQ(stream.GetLine(), c.lines) << c.text;
  }
}

TEST(LookaheadStreamTest, OneByteCanBeGivenBackWithItsLineEnd) {
  TSLLookaheadStream stream(TextStream("a\r\nb").Get());
  EXPECT_EQ(stream.ReadChar(), 'a');
  EXPECT_EQ(stream.ReadChar(), '\r');
  EXPECT_EQ(stream.GetLine(), 2);
  stream.UnreadChar();
  EXPECT_EQ(stream.GetLine(), 1);
  EXPECT_EQ(stream.GetPosition(), 1);
  EXPECT_EQ(MessageOf([&] { stream.UnreadChar(); }),
            "%s.UnreadChar: Only one character can be unread!");
  EXPECT_EQ(stream.ReadChar(), '\r');
  EXPECT_EQ(stream.ReadChar(), '\n');
  EXPECT_EQ(stream.GetLine(), 2);
  stream.UnreadChar();  // the LF of a CR LF ended no line of its own
  EXPECT_EQ(stream.GetLine(), 2);
  EXPECT_EQ(stream.ReadChar(), '\n');
  EXPECT_EQ(stream.ReadChar(), 'b');
  EXPECT_TRUE(stream.Eof());
  stream.UnreadChar();
  EXPECT_FALSE(stream.Eof());
}

TEST(LookaheadStreamTest, PositionsCountFromTheOffsetAndANewStreamStartsAtLineOne) {
  const TRef<TSLStringStream> text = TextStream("x\ry");
  text->SetStorageID(7);
  TSLLookaheadStream stream(text.Get());
  EXPECT_EQ(text->RefCount(), 2);  // held by the look-ahead stream
  stream.SetPositionOffset(100);
  stream.ReadChar();
  stream.ReadChar();
  EXPECT_EQ(stream.GetPosition(), 102);
  EXPECT_EQ(stream.GetStorageID(), 7);
  stream.SetStream(TextStream("\nz").Get());
  EXPECT_EQ(text->RefCount(), 1);
  EXPECT_EQ(stream.GetLine(), 1);
  EXPECT_EQ(stream.ReadChar(), '\n');  // a leading LF ends a line, whatever the last stream held
  EXPECT_EQ(stream.GetLine(), 2);
  EXPECT_EQ(stream.GetPosition(), 101);
}

// The stream is taken in blocks; positions and lines count the bytes handed out.
TEST(LookaheadStreamTest, LongStreamsKeepPositionsAndLines) {
  std::string text;
  for (int i = 0; i < 1000; ++i) text += i % 3 == 0 ? "ab\r\n" : i % 3 == 1 ? "c\r" : "d\n";
  TSLLookaheadStream stream(TextStream(text).Get());
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(stream.GetPosition(), static_cast<int64_t>(i));
    ASSERT_EQ(stream.ReadChar(), static_cast<uint8_t>(text[i]));
    if (i % 7 == 0) {
      stream.UnreadChar();
      ASSERT_EQ(stream.ReadChar(), static_cast<uint8_t>(text[i]));
    }
  }
  EXPECT_TRUE(stream.Eof());
  EXPECT_EQ(stream.GetLine(), 1001);
  EXPECT_EQ(MessageOf([&] { stream.ReadChar(); }), "TSLStringStream.Read: end of stream reached");
}

// A run read at once ends where ReadChar one at a time would: same text, lines and position, also
// across blocks, after a byte given back and at the end of the text.
TEST(LookaheadStreamTest, AppendWhileReadsLikeReadCharInALoop) {
  std::string run;
  for (int i = 0; i < 700; ++i) run += i % 5 == 0 ? "x\r\n" : i % 5 == 1 ? "\r" : "yz\n";
  const auto not_bar = [](uint8_t c) { return c != '|'; };
  for (const std::string& text : {run + "|rest", run, "ab\r" + run + "|"}) {
    TSLLookaheadStream expected(TextStream(text).Get());
    std::string read_one_by_one;
    while (!expected.Eof()) {
      const uint8_t c = expected.ReadChar();
      if (!not_bar(c)) break;
      read_one_by_one += static_cast<char>(c);
    }
    TSLLookaheadStream stream(TextStream(text).Get());
    stream.ReadChar();
    stream.UnreadChar();  // the run starts with a byte given back
    std::string read;
    stream.AppendWhile(read, not_bar);
    EXPECT_EQ(read, read_one_by_one);
    EXPECT_EQ(stream.GetPosition(), static_cast<int64_t>(read.size()));
    if (stream.Eof()) {
      EXPECT_EQ(stream.GetLine(), expected.GetLine());
    } else {
      EXPECT_EQ(stream.ReadChar(), '|');
      EXPECT_EQ(stream.GetLine(), expected.GetLine());
    }
  }
}

}  // namespace
}  // namespace tav
