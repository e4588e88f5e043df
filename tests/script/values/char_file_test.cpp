/*
 * Runs TSLCharFile against real files in a temporary folder, covering buffered reading, finding
 * the end, sharing and gathered writing. Most tests get their file through OpenFile, which puts
 * the bytes on disk and opens them, while the writing tests create theirs with Rewrite. The end
 * flag is set by reads and seeks and not by opening, so what Eof should say depends on the call
 * made just before it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "script/values/sl_char_file.h"
#include "tests/script/script_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

class CharFileTest : public ::testing::Test {
 protected:
  TRef<TSLCharFile> OpenFile(const std::string& name, const std::string& bytes,
                             TSLStreamAccess access = saRead) {
    folder.WriteFile(name, bytes);
    auto file = MakeRef<TSLCharFile>();
    file->SetFileName(folder.Path(name));
    file->Open(access);
    return file;
  }

  // Each test runs on a fixture of its own, so short file names such as a can be used again. The
  // files are locals of the test bodies and are released before the folder.
  test::TTempFolder folder;
};

constexpr int64_t kBuffer = TSLCharFile::kBufferSize;

TEST_F(CharFileTest, TheLastByteOfABufferSizedFileSetsTheEnd) {
  const TRef<TSLCharFile> file = OpenFile("a", std::string(kBuffer, 'x'));
  EXPECT_EQ(file->GetSize(), kBuffer);
  for (int64_t i = 0; i < kBuffer - 1; ++i) file->Read();
  EXPECT_FALSE(file->Eof());
  // Taking the last byte sets the flag by itself, without a further read that fails.
  file->Read();
  EXPECT_TRUE(file->Eof());
  EXPECT_EQ(file->GetPosition(), kBuffer);
  EXPECT_EQ(MessageOf([&] { file->Read(); }), "Try to read past the end of the file");
}

TEST_F(CharFileTest, ReadsCrossTheBufferBoundary) {
  std::string bytes;
  // The pattern repeats after 251 bytes, so a block taken from a wrong offset is noticed unless it
  // is off by a multiple of 251. Three buffers less 5 bytes leave the last one partly filled.
  for (int64_t i = 0; i < 3 * kBuffer - 5; ++i) bytes += static_cast<char>(i % 251);
  const TRef<TSLCharFile> file = OpenFile("a", bytes);
  EXPECT_EQ(file->ReadString(5 * kBuffer), bytes);
  EXPECT_TRUE(file->Eof());
  file->Seek(kBuffer - 4);
  EXPECT_EQ(file->ReadString(10), bytes.substr(kBuffer - 4, 10));
  file->Seek(kBuffer + 1);  // within the buffer read last
  EXPECT_EQ(file->Read(), static_cast<uint8_t>(bytes[kBuffer + 1]));
  // Bytes one at a time and a block after them read on from where the bytes stopped.
  file->Seek(2 * kBuffer - 2);
  EXPECT_EQ(file->Read(), static_cast<uint8_t>(bytes[2 * kBuffer - 2]));
  // The position is now 2 * kBuffer - 1, which leaves kBuffer - 4 bytes. Asking for kBuffer gives
  // just those, raises no error and sets the end.
  EXPECT_EQ(file->ReadString(kBuffer), bytes.substr(2 * kBuffer - 1));
  EXPECT_TRUE(file->Eof());
}

TEST_F(CharFileTest, ASeekFindsWhatAFileGrewBy) {
  const TRef<TSLCharFile> file = OpenFile("log", "ab");
  EXPECT_EQ(file->ReadString(10), "ab");
  EXPECT_TRUE(file->Eof());
  folder.WriteFile("log", "abc");  // another program adds to it
  EXPECT_TRUE(file->Eof());  // until a seek looks again
  // Position 1 lies within the two bytes already read, yet the seek has to take in the new size,
  // or the c would be missed.
  file->Seek(1);
  EXPECT_EQ(file->ReadString(10), "bc");
  EXPECT_TRUE(file->Eof());
}

TEST_F(CharFileTest, SeekStaysWithinTheFile) {
  const TRef<TSLCharFile> file = OpenFile("a", "abcd");
  // Position 4 is just behind the last byte and still allowed, while 5 is refused below.
  file->Seek(4);
  EXPECT_TRUE(file->Eof());
  file->Seek(1);
  EXPECT_FALSE(file->Eof());
  EXPECT_EQ(MessageOf([&] { file->Seek(-1); }), "Try to seek to a position less than zero");
  EXPECT_EQ(MessageOf([&] { file->Seek(5); }), "Try to seek past the end of the file");
  EXPECT_EQ(file->GetPosition(), 1);
  EXPECT_EQ(file->Read(), 'b');
}

TEST_F(CharFileTest, PositionsGoBeyond32Bits) {
  const TRef<TSLCharFile> file = OpenFile("big", "");
  file->Close();
  // The shift is done on int64_t because 3 << 30 is 3221225472, more than a signed 32-bit integer
  // holds.
  ASSERT_EQ(truncate(folder.Path("big").c_str(), int64_t{3} << 30), 0);  // sparse: takes no room
  file->Open(saRead);
  file->Seek((int64_t{3} << 30) - 1);
  file->Read();
  EXPECT_EQ(file->GetPosition(), int64_t{3} << 30);
  EXPECT_TRUE(file->Eof());
}

TEST_F(CharFileTest, FirstReadOfAnEmptyFileFails) {
  const TRef<TSLCharFile> file = OpenFile("empty", "");
  // A loop that tests Eof before each Read would therefore run into the error below on an empty
  // file.
  EXPECT_FALSE(file->Eof());  // only reads and seeks find the end
  EXPECT_EQ(MessageOf([&] { file->Read(); }),
            "TSLCharFile error: tried to read past the end of file");
}

TEST_F(CharFileTest, MissingFilesAndClosedFilesAreRefused) {
  const TRef<TSLCharFile> file = MakeRef<TSLCharFile>();
  EXPECT_EQ(MessageOf([&] { file->Open(saRead); }),
            "TSLCharFile error: File '' couldn't be opened");
  file->SetFileName(folder.Path("missing"));
  EXPECT_EQ(MessageOf([&] { file->Open(saRead); }),
            "TSLCharFile error: File '" + folder.Path("missing") + "' couldn't be opened");
  // A failed Open leaves the file closed, so reads and writes are refused before they touch
  // anything.
  EXPECT_EQ(MessageOf([&] { file->Read(); }), "File not opened");
  EXPECT_EQ(MessageOf([&] { file->Write(1); }), "File not opened");
  const TRef<TSLCharFile> read_only = OpenFile("r", "abc");
  EXPECT_EQ(MessageOf([&] { read_only->Write(1); }), "Disk full while writing to file");
}

TEST_F(CharFileTest, AFileIsSharedByReadersAndWrittenByOneAtATime) {
  const TRef<TSLCharFile> reader = OpenFile("shared", "abc");
  const TRef<TSLCharFile> other = MakeRef<TSLCharFile>();
  other->SetFileName(folder.Path("shared"));
  other->Open(saRead);
  EXPECT_EQ(other->Read(), 'a');
  other->Close();
  const std::string refused =
      "TSLCharFile error: File '" + folder.Path("shared") + "' couldn't be opened";
  // The reader is still open, which is enough to refuse a writer; other itself was closed just
  // before.
  EXPECT_EQ(MessageOf([&] { other->Open(saReadWrite); }), refused);
  EXPECT_EQ(MessageOf([&] { other->Rewrite(); }), "File couldn't be created");
  reader->Close();
  other->Open(saWrite);
  // The exclusion works the other way too: while other is open for writing, even a reader is
  // refused.
  EXPECT_EQ(MessageOf([&] { reader->Open(saRead); }), refused);
}

TEST_F(CharFileTest, LittleEndianValuesAndTextsRoundTrip) {
  const TRef<TSLCharFile> file = MakeRef<TSLCharFile>();
  file->SetFileName(folder.Path("w"));
  file->Rewrite();
  file->WriteInt64(1);
  file->WriteWord(0x1234);
  file->WriteString("ab\rcd");
  file->Close();
  // Eight bytes, two bytes and five characters make 15, so the text carries no length or end mark.
  // The literal is split after \x12 because \x12ab would be read as a single escape.
  EXPECT_EQ(folder.ReadFile("w"), std::string("\x01\0\0\0\0\0\0\0\x34\x12"
                                              "ab\rcd",
                                              15));

  file->Open(saRead);
  EXPECT_EQ(file->ReadInt64(), 1);
  EXPECT_EQ(file->ReadWord(), 0x1234);
  EXPECT_EQ(file->ReadUntil(TSLCharSet().set('\r')), "ab");
  // ReadUntil has consumed the carriage return without returning it, so the next byte is c.
  EXPECT_EQ(file->Read(), 'c');
  EXPECT_EQ(file->ReadString(10), "d");
}

TEST_F(CharFileTest, RewriteReplacesTheFileAndWritesReachItBeforeTheNextRead) {
  folder.WriteFile("w", "old contents");
  const TRef<TSLCharFile> file = MakeRef<TSLCharFile>();
  file->SetFileName(folder.Path("w"));
  file->Rewrite();
  EXPECT_EQ(file->GetSize(), 0);
  // Past the writes gathered at once, a byte alone after a block.
  const std::string text = std::string(TSLCharFile::kWriteBatch + 3000, 'q') + "r";
  const auto size = static_cast<int64_t>(text.size());
  file->WriteString(text.substr(0, text.size() - 1));
  file->Write('r');
  EXPECT_EQ(file->GetPosition(), size);
  // Position and size must count bytes that are still waiting to be written.
  EXPECT_EQ(file->GetSize(), size);
  file->Seek(0);
  EXPECT_EQ(file->ReadString(size), text);
  file->Close();
  EXPECT_EQ(folder.ReadFile("w"), text);
}

TEST_F(CharFileTest, FileNameParts) {
  const TRef<TSLCharFile> file = MakeRef<TSLCharFile>();
  file->SetFileName("C:\\Tav\\Archives\\Config.stx");
  EXPECT_EQ(file->GetFileNamePart(0), "C:\\Tav\\Archives\\Config.stx");
  EXPECT_EQ(file->GetFileNamePart(1), "Config.stx");
  EXPECT_EQ(file->GetFileNamePart(2), "C:\\Tav\\Archives\\");
  EXPECT_EQ(file->GetFileNamePart(3), ".stx");
  EXPECT_EQ(file->GetFileNamePart(4), "");
  // The point in the folder name a.b must not be taken for the start of an extension.
  file->SetFileName("/tmp/a.b/file");
  EXPECT_EQ(file->GetFileNamePart(1), "file");
  EXPECT_EQ(file->GetFileNamePart(3), "");
}

}  // namespace
}  // namespace tav
