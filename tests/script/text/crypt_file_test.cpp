/*
 * Writes script values through TSLCryptFile into a temporary folder and checks the bytes on disk,
 * the detected format and the value read back. Writing and reading keep one order of calls: name
 * the file, open it, begin the text, then pass the file to the encoder or, through a look-ahead
 * stream, to the decoder. Values are compared by their encoded text. Tests of the header or the
 * cipher state leave the helpers aside and make these calls themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/exception.h"
#include "script/text/script_text_decoder.h"
#include "script/composites/sl_array.h"
#include "script/text/sl_crypt_file.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/text/sl_stream_encoder.h"
#include "tests/script/script_test_support.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

class CryptFileTest : public ::testing::Test {
 protected:
  // The value written to the file in the format, as the storage objects write it.
  void WriteValue(const std::string& name, const TSLObject* written, TStorageFormat format) {
    const auto file = MakeRef<TSLCryptFile>();
    file->SetFileName(folder.Path(name));
    file->Rewrite();
    file->BeginWritingText(format);
    MakeRef<TSLStreamEncoder>()->Encode(*file, written);
    file->SetCipherOn(false);
    file->Close();
  }

  // The text of the value read from the file, as the storage objects read it.
  std::string ReadValue(const std::string& name) {
    const auto file = MakeRef<TSLCryptFile>();
    file->SetFileName(folder.Path(name));
    file->Open(saRead);
    file->BeginReadingText();
    TSLLookaheadStream stream(file.Get());
    return test::EncodeText(CreateScriptTextDecoder()->Decode(stream, false).Get());
  }

  // Also checks that detection puts the position back, so each test that asks for a format covers
  // that too.
  TStorageFormat Detect(const std::string& name, int64_t position = 0) {
    const auto file = MakeRef<TSLCryptFile>();
    file->SetFileName(folder.Path(name));
    file->Open(saRead);
    file->Seek(position);
    const TStorageFormat format = file->DetectFormat();
    EXPECT_EQ(file->GetPosition(), position);
    return format;
  }

  test::TTempFolder folder;
  const TRef<TSLObject> value =
      test::DecodeText("[D:Cfg /Name 'Axis 1' /Speed 1.5 /List [A 1 2] ]");
};

TEST_F(CryptFileTest, AnEncipheredFileStartsWithItsHeaderAndReadsBack) {
  WriteValue("a.stx", value.Get(), sfEASCII);
  const std::string bytes = folder.ReadFile("a.stx");
  ASSERT_GE(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(0, 4), "\x25\x53\x4C\x45");
  // Eight header bytes, then one enciphered byte for each byte of the text: the cipher keeps the
  // length.
  EXPECT_EQ(bytes.size(), 8 + test::EncodeText(value.Get()).size());
  EXPECT_EQ(bytes.find("Axis"), std::string::npos);
  EXPECT_EQ(Detect("a.stx"), sfEASCII);
  EXPECT_EQ(ReadValue("a.stx"), test::EncodeText(value.Get()));
}

TEST_F(CryptFileTest, AnEncipheredTextReadAsABlockIsDeciphered) {
  WriteValue("a.stx", value.Get(), sfEASCII);
  const auto file = MakeRef<TSLCryptFile>();
  file->SetFileName(folder.Path("a.stx"));
  file->Open(saRead);
  file->BeginReadingText();
  const std::string text = test::EncodeText(value.Get());
  EXPECT_EQ(file->Read(), static_cast<uint8_t>(text[0]));
  // 1000 is more than the text holds; the read stops at the end of the file and gives what is left
  // after the first byte.
  EXPECT_EQ(file->ReadString(1000), text.substr(1));
}

TEST_F(CryptFileTest, TwoWritesOfOneValueDifferAfterTheHeader) {
  WriteValue("a.stx", value.Get(), sfEASCII);
  WriteValue("b.stx", value.Get(), sfEASCII);
  const std::string a = folder.ReadFile("a.stx");
  const std::string b = folder.ReadFile("b.stx");
  EXPECT_EQ(a.substr(0, 4), b.substr(0, 4));
  // Bytes 4 to 7 are left out of both comparisons. From byte 8 on the files differ although value
  // and key are the same.
  EXPECT_NE(a.substr(8), b.substr(8));
  EXPECT_EQ(ReadValue("a.stx"), ReadValue("b.stx"));
}

TEST_F(CryptFileTest, PlainTextIsTakenForPlainText) {
  // The first four characters match those of an enciphered file, so they alone must not decide; to
  // the decoder this line is a comment. The second file ends after these four, short of the eight
  // bytes of a header.
  folder.WriteFile("comment.stx", "%SLE settings\r\n[A 1]");
  folder.WriteFile("short.stx", "%SLE");
  folder.WriteFile("empty.stx", "");
  folder.WriteFile("plain.stx", "[A 1]");
  for (const char* name : {"comment.stx", "short.stx", "empty.stx", "plain.stx"}) {
    EXPECT_EQ(Detect(name), sfASCII) << name;
  }
  EXPECT_EQ(ReadValue("comment.stx"), "[A 1 ] ");
  WriteValue("a.stx", value.Get(), sfASCII);
  EXPECT_EQ(Detect("a.stx"), sfASCII);
  EXPECT_EQ(ReadValue("a.stx"), test::EncodeText(value.Get()));
}

TEST_F(CryptFileTest, DetectionLooksFromThePositionAndLeavesIt) {
  WriteValue("a.stx", value.Get(), sfEASCII);
  // Two bytes in front move the header to position 2. From position 1 the first byte is y, so the
  // same file counts as plain text there.
  folder.WriteFile("b.stx", "xy" + folder.ReadFile("a.stx"));
  EXPECT_EQ(Detect("b.stx", 2), sfEASCII);
  EXPECT_EQ(Detect("b.stx", 1), sfASCII);
}

TEST_F(CryptFileTest, AWrongHeaderIsRefused) {
  folder.WriteFile("comment.stx", "%SLE settings\r\n[A 1]");
  folder.WriteFile("short.stx", "%SLE");
  // Thirteen bytes are enough for a header, so this file is refused for its content and not for
  // its length.
  folder.WriteFile("plain.stx", "[A 1 2 3 4 5]");
  for (const char* name : {"comment.stx", "short.stx", "plain.stx"}) {
    const auto file = MakeRef<TSLCryptFile>();
    file->SetFileName(folder.Path(name));
    file->Open(saRead);
    file->SetCipherOn(true);
    EXPECT_EQ(MessageOf([&] { file->ReadCryptHeader(); }), "wrong crypt header in stream") << name;
  }
}

TEST_F(CryptFileTest, EncipheredTextReadWithTheCipherOffIsNotTheValue) {
  WriteValue("a.stx", value.Get(), sfEASCII);
  const auto file = MakeRef<TSLCryptFile>();
  file->SetFileName(folder.Path("a.stx"));
  file->Open(saRead);
  // Moves past the header without SetCipherOn(true) before it, so the decoder gets the enciphered
  // bytes as they stand.
  file->ReadCryptHeader();
  TSLLookaheadStream stream(file.Get());
  std::string read;  // mostly an error; the enciphered bytes may also happen to form a value
  try {
    const TRef<TSLObject> garbage = CreateScriptTextDecoder()->Decode(stream, false);
    read = test::EncodeText(garbage.Get());
    // A value formed by chance may refer to itself, and reference counting alone would then never
    // free it.
    test::BreakCycles(garbage.Get());
  } catch (const Exception& error) {
    read = error.Message();
  }
  EXPECT_NE(read, test::EncodeText(value.Get()));
}

TEST_F(CryptFileTest, TheKeyIsASettingWithTheBuiltInDefault) {
  EXPECT_EQ(ScriptCipherKey(), kDefaultScriptCipherKey);
  SetScriptCipherKey({1, 3, 5});
  WriteValue("a.stx", value.Get(), sfEASCII);
  EXPECT_EQ(ReadValue("a.stx"), test::EncodeText(value.Get()));
  // The key outlives the fixture, so it must be put back for later tests. The check below needs it
  // as well: the file was written with the other key.
  SetScriptCipherKey(kDefaultScriptCipherKey);
  EXPECT_EQ(Detect("a.stx"), sfASCII);  // the check bytes do not check out with another key
}

}  // namespace
}  // namespace tav
