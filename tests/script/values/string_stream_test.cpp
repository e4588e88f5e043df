/*
 * Takes a string stream through its modes: a new one accepts writes, SetText makes it readable
 * only, and Open with saReadWrite permits both. Data gives the whole text wherever the position
 * stands, and calls refused for the wrong mode leave it unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/values/sl_string_stream.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

TEST(StringStreamTest, ANewStreamIsWrittenAndNotRead) {
  const TRef<TSLStringStream> stream = MakeRef<TSLStringStream>();
  stream->WriteString("abc");
  EXPECT_EQ(stream->Data(), "abc");
  EXPECT_EQ(stream->GetPosition(), 3);
  EXPECT_EQ(MessageOf([&] { stream->Read(); }), "TSLStringStream.Read: stream not in read mode");
}

TEST(StringStreamTest, ATextIsReadToItsEndAndNotWritten) {
  const TRef<TSLStringStream> stream = MakeRef<TSLStringStream>();
  stream->SetText("ab");
  EXPECT_EQ(stream->Read(), 'a');
  EXPECT_EQ(stream->Read(), 'b');
  EXPECT_TRUE(stream->Eof());
  EXPECT_EQ(MessageOf([&] { stream->Read(); }), "TSLStringStream.Read: end of stream reached");
  EXPECT_EQ(MessageOf([&] { stream->Write('x'); }),
            "TSLStringStream.Read: stream not in write mode");
  EXPECT_EQ(stream->Data(), "ab");
}

TEST(StringStreamTest, ReadWriteModeReplacesBytesAndAppendsAtTheEnd) {
  const TRef<TSLStringStream> stream = MakeRef<TSLStringStream>();
  stream->SetText("abc");
  stream->Open(saReadWrite);
  stream->Seek(2);
  // X replaces the c at position 2 and Y goes past the end, so abc grows to abXY.
  stream->WriteString("XY");
  EXPECT_EQ(stream->Data(), "abXY");
  stream->Seek(0);
  EXPECT_EQ(stream->Read(), 'a');
  // The text has 4 bytes, so 5 lies outside it. Both refused seeks leave the position at 1.
  EXPECT_EQ(MessageOf([&] { stream->Seek(5); }),
            "TSLStringStream.Seek: position not in stream range");
  EXPECT_EQ(MessageOf([&] { stream->Seek(-1); }),
            "TSLStringStream.Seek: position not in stream range");
  EXPECT_EQ(stream->GetPosition(), 1);
  stream->Close();
  EXPECT_EQ(stream->Data(), "");
  EXPECT_TRUE(stream->Eof());
}

TEST(StringStreamTest, TextsMoveWholeAndObeyTheMode) {
  const TRef<TSLStringStream> stream = MakeRef<TSLStringStream>();
  const std::string text(10000, 'x');
  stream->WriteString(text);
  // At the end of the text the mode does not matter; once Seek(0) puts bytes ahead of the
  // position, the same call is refused.
  EXPECT_EQ(MessageOf([&] { stream->ReadString(1); }),
            "(no error)");  // at the end: nothing to read
  stream->Seek(0);
  EXPECT_EQ(MessageOf([&] { stream->ReadString(1); }),
            "TSLStringStream.Read: stream not in read mode");
  stream->SetText(text + "yz");
  EXPECT_EQ(stream->ReadString(9999), text.substr(1));
  // Taking 9999 of the 10002 bytes left one x before yz, and a count far beyond the end gives just
  // those three.
  EXPECT_EQ(stream->ReadString(1'000'000'000), "xyz");
  EXPECT_TRUE(stream->Eof());
  EXPECT_EQ(MessageOf([&] { stream->WriteString("a"); }),
            "TSLStringStream.Read: stream not in write mode");
  EXPECT_EQ(stream->Data(), text + "yz");
}

}  // namespace
}  // namespace tav
