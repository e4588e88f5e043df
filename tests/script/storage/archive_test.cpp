/*
 * Checks the archive file format and the life of an archive in memory: parsing on opening,
 * decoding an entry when its value is asked for, and writing the whole file again. Most tests put
 * bytes into T.sla, open it as a TSLArchive of their own, change an entry and compare the file
 * byte for byte with what EntryBytes builds. Entries left alone are copied from the old file, so
 * an archive still depends on its file after it has been opened. The last test turns to
 * ArchiveManager, which shares archives by file name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "script/storage/archive_manager.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_entry.h"
#include "script/composites/sl_array.h"
#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"
#include "script/storage/storage_manager.h"
#include "tests/script/storage_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::EntryBytes;
using test::MessageOf;

// Works on the one file work/T.sla. Archives made here bypass ArchiveManager, so two of them
// opened on the file are separate objects that share nothing but the bytes on disk.
class ArchiveTest : public ::testing::Test {
 protected:
  // The archive T.sla in the current folder, holding bytes.
  TRef<TSLArchive> OpenWith(const std::string& bytes, bool debug_info = false) {
    // Replaces whatever the file held, so a second call in a test starts from new contents. The
    // constructor parses the entry headers, so errors in the layout are raised from here.
    setup.folder.WriteFile("work/T.sla", bytes);
    return MakeRef<TSLArchive>(ArchiveName(), debug_info);
  }
  std::string ArchiveName() const { return setup.PathOf("work/T.sla"); }
  std::string ArchiveBytes() const { return setup.folder.ReadFile("work/T.sla"); }
  // Goes through GetData and so decodes the entry; a test that needs an entry left undecoded must
  // not call this first.
  std::string Encoded(TSLArchive& archive, const std::string& name) {
    return StorageManager->ObjectToString(archive.GetEntry(name)->GetData());
  }

  test::TStorageSetup setup;
};

// Spells the header out by hand instead of using EntryBytes, so the layout is pinned down
// independently of the helper. The header takes 8 + 2 + 8 + 2 + 2 = 22 bytes, the name 5 and the
// text 10, which gives the 37 below.
TEST_F(ArchiveTest, AnEntryIsWrittenExactlyAsTheLayoutGivesAndWrittenAgainUnchanged) {
  // The length is passed because the header contains zeros, at which a plain literal would end.
  // The name stands in a literal of its own, as the a of a.stx directly after \x00 would be read
  // as a further hex digit.
  const std::string expected(
      "\x53\x4C\x41\x04\x00\x00\x00\x00"  // magic
      "\x0A\x00"                          // version 10
      "\x0A\x00\x00\x00\x00\x00\x00\x00"  // data size 10
      "\x05\x00"                          // name length 5
      "\x00\x00"                          // extra length 0
      "a.stx"
      "[D /k 1 ] ",
      37);
  {
    // The block drops the storage object, and with it the last hold on the archive. Otherwise the
    // loop below would get the archive still in memory and not the file just written.
    const TRef<TSLStorageObject> storage = StorageManager->CreateObject("archive://T\\a.stx");
    storage->SetData(StorageManager->StringToObject("[D /k 1 ]").Get());
    storage->Write();
  }
  EXPECT_EQ(ArchiveBytes(), expected);
  // No archive is held any longer, so the next access has to read the file.
  EXPECT_EQ(ArchiveManager.GetCount(), 0);

  // Once as read, and once decoded.
  for (const bool decode : {false, true}) {
    const TRef<TSLStorageObject> storage =
        StorageManager->GetObjectForReading("archive://T\\a.stx");
    if (decode) {
      EXPECT_EQ(StorageManager->ObjectToString(storage->GetData()), "[D /k 1 ] ");
    }
    // Writing has to give the same bytes whether or not the value was decoded, so the backup,
    // which is the file from before, equals the new one.
    storage->Write();
    EXPECT_EQ(ArchiveBytes(), expected);
    EXPECT_EQ(setup.folder.ReadFile("work/T.bak"), expected);
    // The listing is exact, so a temporary file left behind by the write would show up here.
    EXPECT_EQ(setup.folder.Names("work"), (std::vector<std::string>{"T.bak", "T.sla"}));
  }
}

TEST_F(ArchiveTest, AWriteLeavesOtherFilesBesideTheArchiveAlone) {
  // T.tmp is an obvious name for a temporary file, so a write that simply took it would destroy
  // what is there.
  setup.folder.WriteFile("work/T.tmp", "someone else's");
  const TRef<TSLArchive> archive = OpenWith(EntryBytes("a.stx", "1 "));
  archive->GetEntry("a.stx")->SetData(MakeRef<TSLLongint>(2).Get());
  archive->Write();
  EXPECT_EQ(ArchiveBytes(), EntryBytes("a.stx", "2 "));
  EXPECT_EQ(setup.folder.ReadFile("work/T.tmp"), "someone else's");
}

// Writes twice to show that the backup is one step deep: after the values 1, 2 and 3 the archive
// holds 3 and T.bak holds 2, while the original with 1 is gone.
TEST_F(ArchiveTest, EachWriteKeepsThePreviousFileAsTheBackup) {
  const std::string original = EntryBytes("a.stx", "1 ");
  const TRef<TSLArchive> archive = OpenWith(original);
  archive->GetEntry("a.stx")->SetData(MakeRef<TSLLongint>(2).Get());
  archive->Write();
  EXPECT_EQ(ArchiveBytes(), EntryBytes("a.stx", "2 "));
  EXPECT_EQ(setup.folder.ReadFile("work/T.bak"), original);
  archive->GetEntry("a.stx")->SetData(MakeRef<TSLLongint>(3).Get());
  archive->Write();
  EXPECT_EQ(ArchiveBytes(), EntryBytes("a.stx", "3 "));
  EXPECT_EQ(setup.folder.ReadFile("work/T.bak"), EntryBytes("a.stx", "2 "));
}

// The reader has to step over the five extra bytes to find both the data of the first entry and
// the header of the second. On writing, the extra length becomes 0 and the bytes are dropped.
TEST_F(ArchiveTest, ExtraBytesAreSkippedAndNotWrittenBack) {
  const TRef<TSLArchive> archive =
      OpenWith(EntryBytes("a.stx", "1 ", "extra") + EntryBytes("b\\c.stx", "[A 2 ]"));
  ASSERT_EQ(archive->GetCount(), 2);
  EXPECT_EQ(archive->GetEntryAtIndex(1)->GetName(), "b\\c.stx");
  // Names are compared without regard to case, and entries keep their order in the file.
  EXPECT_EQ(archive->GetIndexOfName("B\\C.STX"), 1);
  EXPECT_EQ(Encoded(*archive, "a.stx"), "1 ");
  archive->Write();
  // The second entry was not decoded and so is copied: its text still lacks the blank that the
  // encoder would have added at the end.
  EXPECT_EQ(ArchiveBytes(), EntryBytes("a.stx", "1 ") + EntryBytes("b\\c.stx", "[A 2 ]"));
}

// Every message names the archive, and all of them are raised while opening, before an entry is
// asked for. The cuts are placed by the layout: 15 bytes end inside the data size, and 24 bytes
// end two characters into the name.
TEST_F(ArchiveTest, AFileThatIsNoArchiveIsRefusedWithItsName) {
  const std::string entry = EntryBytes("a.stx", "1 ");
  std::string version_11 = entry;
  // The version follows the 8 bytes of the magic, low byte first.
  version_11[8] = 11;
  std::string endless = entry;
  // Sets all 64 bits of the data size at offset 10. A check that added this size to an offset
  // could wrap around and accept it, so the comparison must not overflow.
  endless.replace(10, 8, 8, '\xFF');
  const std::string name = "'" + ArchiveName() + "'";
  struct Case {
    const char* what;
    std::string bytes;
    std::string message;
  } const cases[] = {
      {"cut in the header", entry.substr(0, 15),
       "TSLArchiveEntry.ReadHeader: archive " + name + " ends inside an entry header"},
      {"cut in the name", entry.substr(0, 24),
       "TSLArchiveEntry.ReadHeader: archive " + name + " ends inside an entry header"},
      {"second entry cut", entry + entry.substr(0, 10),
       "TSLArchiveEntry.ReadHeader: archive " + name + " ends inside an entry header"},
      {"data cut", entry.substr(0, entry.size() - 1),
       "TSLArchiveEntry.ReadHeader: data of entry 'a.stx' runs past the end of archive " + name},
      {"endless data", endless,
       "TSLArchiveEntry.ReadHeader: data of entry 'a.stx' runs past the end of archive " + name},
      {"no name", EntryBytes("", "1 "),
       "TSLArchiveEntry.ReadHeader: entry without a name in archive " + name},
      {"script text", "[D /k 1 ] ",
       "TSLArchiveEntry.ReadHeader: Invalid file header in archive " + name},
      {"version 11", version_11,
       "TSLArchiveEntry.ReadHeader: Invalid file header in archive " + name},
      {"one name twice", entry + EntryBytes("A.STX", "2 "),
       "TSLDictionary.AddObject: object with name 'A.STX' already exists in archive " + name},
  };
  for (const Case& c : cases) {
    // A.STX after a.stx counts as the same name, since names ignore case, and is refused instead
    // of replacing the first entry.
    EXPECT_EQ(MessageOf([&] { OpenWith(c.bytes); }), c.message) << c.what;
  }
  EXPECT_EQ(MessageOf([] { MakeRef<TSLArchive>("", false); }),
            "Tried to open archive with empty filename");
}

// A missing file is no error on opening; the archive just starts with no entries, and Exists tells
// the two situations apart. The first Write creates the file.
TEST_F(ArchiveTest, AnEmptyOrMissingFileIsAnEmptyArchive) {
  EXPECT_EQ(OpenWith("")->GetCount(), 0);
  EXPECT_TRUE(OpenWith("")->Exists());
  const auto missing = MakeRef<TSLArchive>(setup.PathOf("work/none.sla"), false);
  EXPECT_EQ(missing->GetCount(), 0);
  EXPECT_FALSE(missing->Exists());
  missing->AddEntry(MakeRef<TSLArchiveEntry>(*missing, "a.stx").Get());
  missing->GetEntry("a.stx")->SetData(MakeRef<TSLLongint>(1).Get());
  missing->Write();
  EXPECT_TRUE(missing->Exists());
  EXPECT_EQ(setup.folder.ReadFile("work/none.sla"), EntryBytes("a.stx", "1 "));
  // There was no earlier file to keep, so no backup appears.
  EXPECT_FALSE(setup.folder.Exists("work/none.bak"));
}

// Data that is no script text has to survive a write, as long as nobody asks for its value. The
// image holds all 256 byte values, zeros and brackets among them. The text %SL is one byte shorter
// than the mark %SLE of enciphered data, so looking for the mark must cope with data that ends
// early.
TEST_F(ArchiveTest, EntriesNeverDecodedAreCopiedByteForByte) {
  std::string image;
  for (int i = 0; i < 256; ++i) image += static_cast<char>(255 - i);
  const TRef<TSLArchive> archive =
      OpenWith(EntryBytes("a.stx", "[D /k 1 ]") + EntryBytes("drive.img", image) +
               EntryBytes("short", "%SL"));
  // The text shrinks from 9 bytes to 2, so the entries behind it move 7 bytes towards the start of
  // the new file.
  archive->GetEntry("a.stx")->SetData(MakeRef<TSLLongint>(2).Get());
  archive->Write();
  EXPECT_EQ(ArchiveBytes(), EntryBytes("a.stx", "2 ") + EntryBytes("drive.img", image) +
                                EntryBytes("short", "%SL"));
  // They are still read from the file that replaced the old one.
  archive->Write();
  // A second write that still used the offsets of the old file would copy the wrong bytes here.
  EXPECT_EQ(ArchiveBytes(), EntryBytes("a.stx", "2 ") + EntryBytes("drive.img", image) +
                                EntryBytes("short", "%SL"));
}

// Opening succeeds, since only the headers are parsed then; the syntax errors come from GetData.
// The bracket missing in a.stx is the whole text of b.stx, so a decoder running on past the end of
// its entry would not report both errors.
TEST_F(ArchiveTest, AnEntryDecodesFromItsOwnBytesOnly) {
  const TRef<TSLArchive> archive =
      OpenWith(EntryBytes("a.stx", "[A 1 ") + EntryBytes("b.stx", "]"));
  EXPECT_EQ(MessageOf([&] { archive->GetEntry("a.stx")->GetData(); }),
            "[a.stx, 1] Syntax error: illegal nesting (check number of opening and closing "
            "square brackets): '[A' of line 1 is not closed");
  EXPECT_EQ(MessageOf([&] { archive->GetEntry("b.stx")->GetData(); }),
            "[b.stx, 1] Syntax error: composite not opened");
}

TEST_F(ArchiveTest, PositionsCountFromTheEntrysTextAndNameItsPath) {
  const TRef<TSLArchive> archive =
      OpenWith(EntryBytes("x.stx", "0 ") + EntryBytes("b\\c.stx", "\n[A 5 ]"), true);
  const TSLObject* five = As<TSLArray>(archive->GetEntry("b\\c.stx")->GetData()).GetObjAtIndex(0);
  ASSERT_NE(five->DebugInfo(), nullptr);
  EXPECT_EQ(five->DebugInfo()->GetTokPos(), 4);
  EXPECT_EQ(five->DebugInfo()->GetTokLine(), 2);
  EXPECT_EQ(StorageManager->StorageIDs().GetIDInfo(five->DebugInfo()->GetStorageID()).Name,
            setup.PathOf("work/T") + "\\b\\c.stx");
}

// The program's archives are packed from their sources' text as it is, so that the positions of a
// value read from an entry name the lines of its source; a text that does not decode is refused.
TEST_F(ArchiveTest, AnEntrySetFromItsTextKeepsItsLinesAndComments) {
  const std::string text = "% a comment\r\n[A\r\n  5 % five\r\n]\r\n";
  {
    const TRef<TSLArchive> archive = OpenWith("");
    const auto entry = MakeRef<TSLArchiveEntry>(*archive, "a.sct");
    // The refused text leaves the entry as usable as before: the next SetText on it succeeds.
    EXPECT_NE(MessageOf([&] { entry->SetText("[A 1 "); }).find("Syntax error"), std::string::npos);
    entry->SetText(text);
    archive->AddEntry(entry.Get());
    // The value is available at once, but Write stores the text that was set and not this encoded
    // form, which has lost the comments and line breaks.
    EXPECT_EQ(StorageManager->ObjectToString(entry->GetData()), "[A 5 ] ");
    archive->Write();
  }
  EXPECT_EQ(ArchiveBytes(), EntryBytes("a.sct", text));
  const TRef<TSLArchive> archive = MakeRef<TSLArchive>(ArchiveName(), true);
  const TSLObject* five = As<TSLArray>(archive->GetEntry("a.sct")->GetData()).GetObjAtIndex(0);
  ASSERT_NE(five->DebugInfo(), nullptr);
  EXPECT_EQ(five->DebugInfo()->GetTokLine(), 3);
}

// Enciphered data starts with 8 bytes of its own in front of the 10 bytes of text. The data size
// in the entry header covers both, 18 or hex 12, so a reader that knows nothing of enciphering
// still finds the next entry.
TEST_F(ArchiveTest, EncipheredEntriesCarryTheirHeaderInTheirSize) {
  const TRef<TSLArchive> archive = OpenWith("");
  archive->AddEntry(MakeRef<TSLArchiveEntry>(*archive, "e.stx").Get());
  archive->GetEntry("e.stx")->SetFormat(sfEASCII);
  archive->GetEntry("e.stx")->SetData(StorageManager->StringToObject("[D /k 1 ]").Get());
  archive->Write();
  const std::string bytes = ArchiveBytes();
  ASSERT_EQ(bytes.size(), 22u + 5 + 8 + 10);
  EXPECT_EQ(bytes.substr(10, 8), std::string("\x12\0\0\0\0\0\0\0", 8));  // 8 + 10
  // The data begins at 22 + 5 = 27, behind the entry header and the name.
  EXPECT_EQ(bytes.substr(27, 4), "%SLE");
  EXPECT_EQ(bytes.find("/k"), std::string::npos);

  // Never decoded, the enciphered bytes are kept as they are.
  MakeRef<TSLArchive>(ArchiveName(), false)->Write();
  EXPECT_EQ(ArchiveBytes(), bytes);
  const auto read = MakeRef<TSLArchive>(ArchiveName(), false);
  // Asked before the entry is decoded, so the format comes from the mark in the data.
  EXPECT_EQ(read->GetEntry("e.stx")->GetFormat(), sfEASCII);
  EXPECT_EQ(Encoded(*read, "e.stx"), "[D /k 1 ] ");
}

// Choosing a format has to count as a change. If the entry were still copied as an undecoded one,
// Write would leave the old bytes in the old format. The test goes from plain to enciphered and
// back.
TEST_F(ArchiveTest, AFormatChosenForAnEntryNeverDecodedHoldsWhenItIsWritten) {
  // Ends in the blank that the encoder writes, so that the text going through both formats can be
  // compared with it byte for byte at the end.
  const std::string plain = EntryBytes("a.stx", "[D /k 1 ] ");
  OpenWith(plain)->GetEntry("a.stx")->SetFormat(sfEASCII);  // dropped unwritten: nothing changes
  EXPECT_EQ(ArchiveBytes(), plain);

  const TRef<TSLArchive> archive = MakeRef<TSLArchive>(ArchiveName(), false);
  archive->GetEntry("a.stx")->SetFormat(sfEASCII);
  archive->Write();
  EXPECT_EQ(ArchiveBytes().substr(27, 4), "%SLE");
  EXPECT_EQ(ArchiveBytes().find("/k"), std::string::npos);
  const auto enciphered = MakeRef<TSLArchive>(ArchiveName(), false);
  EXPECT_EQ(enciphered->GetEntry("a.stx")->GetFormat(), sfEASCII);
  enciphered->GetEntry("a.stx")->SetFormat(sfASCII);
  enciphered->Write();
  EXPECT_EQ(ArchiveBytes(), plain);
}

// Takes the data from the folder named like the archive without its extension, here work/T. The
// file is found although its case differs, and the entry keeps its own spelling. The bytes are
// taken as they are: the zero and the unpaired brackets would not decode as script text.
TEST_F(ArchiveTest, ALinkedEntryTakesTheFileBesideTheArchive) {
  std::filesystem::create_directories(setup.folder.Path("work/T"));
  const std::string image("\x00\x01]\xFF[", 5);
  setup.folder.WriteFile("work/T/fw.H86", image);
  const TRef<TSLArchive> archive = OpenWith("");
  auto entry = MakeRef<TSLArchiveEntry>(*archive, "FW.h86");
  entry->SetLinked(true);
  archive->AddEntry(entry.Get());
  archive->Write();
  EXPECT_EQ(ArchiveBytes(), EntryBytes("FW.h86", image));
}

// A double that is not a number has no script text, so encoding fails in the middle of the write.
// By then neither may the old file have been replaced nor a temporary file or backup be left.
TEST_F(ArchiveTest, AFailedWriteLeavesTheArchiveAsItWas) {
  const std::string original = EntryBytes("a.stx", "1 ");
  const TRef<TSLArchive> archive = OpenWith(original);
  archive->GetEntry("a.stx")->SetData(MakeRef<TSLDouble>(std::nan("")).Get());
  EXPECT_NE(MessageOf([&] { archive->Write(); }), "(no error)");
  EXPECT_EQ(ArchiveBytes(), original);
  EXPECT_FALSE(setup.folder.Exists("work/T.tmp"));
  EXPECT_FALSE(setup.folder.Exists("work/T.bak"));
}

// The name length has two bytes, so 65535 is the longest name; 65536 would be stored as 0. An
// empty name is refused as well, because the reader accepts no entry without one. The message
// shows at most 64 characters of the name.
TEST_F(ArchiveTest, NamesTheHeaderCannotHoldAreNotWritten) {
  const std::string original = EntryBytes("a.stx", "1 ");
  const TRef<TSLArchive> archive = OpenWith(original);
  for (const std::string& name : {std::string(), std::string(65536, 'n')}) {
    archive->AddEntry(MakeRef<TSLArchiveEntry>(*archive, name).Get());
    EXPECT_EQ(
        MessageOf([&] { archive->Write(); }),
        "TSLArchiveEntry.WriteHeader: entry name '" + name.substr(0, 64) + "' can not be written");
    EXPECT_EQ(ArchiveBytes(), original);
    // Without this the next round would still hold the empty name and fail on it instead of on the
    // long one.
    archive->RemoveEntryWithName(name);
  }
}

// A relative name, a full path in another case and the path of the temporary folder all lead to
// the same object. The manager itself does not keep an archive alive.
TEST_F(ArchiveTest, TheManagerSharesOneArchivePerFileWhileItIsHeld) {
  setup.folder.WriteFile("work/T.sla", EntryBytes("a.stx", "1 "));
  TRef<TSLArchive> first = ArchiveManager.GetArchive("T.sla");
  EXPECT_EQ(first->FileName(), setup.PathOf("work/T.sla"));
  EXPECT_EQ(ArchiveManager.GetArchive(setup.PathOf("work/t.SLA")).Get(), first.Get());
  EXPECT_EQ(ArchiveManager.GetArchive(setup.folder.Path("work/T.sla")).Get(), first.Get());
  EXPECT_EQ(ArchiveManager.GetCount(), 1);
  // Lets go of the last reference; the ones returned in the comparisons above ended with their
  // statements.
  first = nullptr;
  EXPECT_EQ(ArchiveManager.GetCount(), 0);
}

}  // namespace
}  // namespace tav
