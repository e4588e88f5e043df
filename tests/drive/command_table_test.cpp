// Editing the PC copy of a command table over the test drive's motion commands: entries set by
// command or by raw IDs, deletes, and copy, cut and paste of marked ranges.
#include "drive/command_table/command_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drive/control_panel/motion_cmd_catalogue.h"
#include "runtime/exception.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

class CommandTableTest : public ::testing::Test {
 protected:
  // The table asks this function for the default of each parameter. The 7 for a signed 16-bit
  // value makes a default distinguishable from a plain zero.
  CommandTableTest() : table_([](const TMotionCmdPar& definition) {
    return definition.ParType == mpSInt16 ? 7 : 0;
  }) {}

  // The catalogue is loaded and handed over before the entries are made, so the table has its
  // commands from the start. The table gets a pointer, not a catalogue of its own.
  void SetUp() override {
    catalogue_.LoadFromFile(std::string(test::kTestDataFolder) + "/program/MCData/MotionCmdList.csv",
                            [](int32_t) { return std::nullopt; });
    table_.SetCatalogue(&catalogue_);
    table_.MakeEntries(16);
  }

  const TMotionCmd* Command(int32_t master, int32_t sub) const {
    return catalogue_.FindMotionCmd(master, sub);
  }

  // Defines the entries as "E<n>" with the Stop command, linked as given (-1 none).
  void DefineStops(int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n) {
      // The empty value list leaves the parameters to the table, and -1 means that no entry
      // follows.
      table_.SetEntry(n, "E" + std::to_string(n), -1, {}, Command(3, 0));
    }
  }

  void MarkRange(int32_t first, int32_t last) {
    table_.ClearMarks();
    for (int32_t n = first; n <= last; ++n) table_.MarkEntry(n);
  }

  // Undefined entries come out as "-", so a gap in a range shows in the comparison instead of an
  // old name.
  std::vector<std::string> Names(int32_t first, int32_t last) const {
    std::vector<std::string> names;
    for (int32_t n = first; n <= last; ++n) {
      names.push_back(table_.Entry(n).EntryDefined ? table_.Entry(n).Name : "-");
    }
    return names;
  }

  // Declared before the table so that it is destroyed after it, since the table holds a pointer to
  // it.
  TMotionCmdCatalogue catalogue_;
  TCommandTable table_;
};

// The number of entries is capped: 1000 asked for gives 255. Entry numbers start at 1, so 256 is
// the first one out of range and throws.
TEST_F(CommandTableTest, EntriesAreMadeUpToTheServicesRoom) {
  EXPECT_EQ(table_.GetEntryCount(), 16);
  table_.MakeEntries(1000);
  EXPECT_EQ(table_.GetEntryCount(), 255);
  EXPECT_FALSE(table_.HasEntries());
  EXPECT_THROW(table_.Entry(256), Exception);
}

// The lookup in the table is narrower than the one in the catalogue. A command that exists but is
// not meant for tables gives the same custom command as IDs that do not exist, never null in these
// cases.
TEST_F(CommandTableTest, FindsOnlyCommandTableCommandsElseTheCustomCommand) {
  EXPECT_EQ(table_.FindMotionCmd(2, 1), Command(2, 1));
  EXPECT_EQ(table_.FindMotionCmd(4, 2), catalogue_.CustomCommand());  // a panel-only command
  EXPECT_EQ(table_.FindMotionCmd(0x12, 3), catalogue_.CustomCommand());
}

TEST_F(CommandTableTest, SetEntryDefinesResetsAndTracksModified) {
  table_.SetEntry(1, "Set", 2, {}, Command(2, 1));
  EXPECT_TRUE(table_.Modified);
  // An empty list passed to SetEntry does not mean an entry without parameters: the command's two
  // parameters are created with their defaults.
  ASSERT_EQ(table_.Entry(1).ParValues.size(), 2u);
  EXPECT_EQ(table_.Entry(1).ParValues[0].Value, 7);  // the SINT16 default of this fixture

  table_.Modified = false;
  // This is a copy, so changing values[1] below does not reach the entry before SetEntry compares
  // the two.
  std::vector<TMotionCmdParValue> values = table_.Entry(1).ParValues;
  table_.SetEntry(1, "Set", 2, values, Command(2, 1));
  // Setting an entry to what it already holds is no change, so the flag stays as it was.
  EXPECT_FALSE(table_.Modified);
  values[1].Value = 5;
  table_.SetEntry(1, "Set", 2, values, Command(2, 1));
  EXPECT_TRUE(table_.Modified);
  EXPECT_EQ(table_.Entry(1).ParValues[1].Value, 5);

  table_.Modified = false;
  table_.ClipboardFilled = true;
  table_.DeleteEntry(1);
  EXPECT_TRUE(table_.Modified);
  // Deleting a defined entry also drops the clipboard.
  EXPECT_FALSE(table_.ClipboardFilled);
  EXPECT_FALSE(table_.Entry(1).EntryDefined);
  table_.Modified = false;
  table_.DeleteEntry(1);  // already undefined
  EXPECT_FALSE(table_.Modified);
}

// An entry given by raw IDs brings its parameters as 8 words of 4 bytes. If the IDs name a
// catalogue command, the bytes are read again by that command's parameter types; otherwise the
// words stay as they are.
TEST_F(CommandTableTest, SetEntryByIDsTurnsEightWordsIntoTypedValues) {
  std::vector<TMotionCmdParValue> words = table_.DefaultValues(catalogue_.CustomCommand());
  ASSERT_EQ(words.size(), 8u);
  words[0].Value = 0x0001FFFE;  // bytes FE FF 01 00
  // The second value begins at byte 2, right behind the 16-bit first one, and runs on into this
  // word: 01 00 followed by zeros reads as 1.
  words[1].Value = 0;
  table_.SetEntryByIDs(1, "By IDs", -1, words, 2, 1);
  const TCommandTableEntry& known = table_.Entry(1);
  EXPECT_EQ(known.MotionCmd, Command(2, 1));
  EXPECT_EQ(known.ParValues[0].Value, -2);
  EXPECT_EQ(known.ParValues[1].Value, 1);
  // A known command identifies itself, so the raw IDs stay 0 and are filled only for unknown ones.
  EXPECT_EQ(known.RawMasterID, 0);

  table_.SetEntryByIDs(2, "Unknown", -1, words, 0x12, 3);
  EXPECT_TRUE(table_.Entry(2).HasUnknownCommand());
  EXPECT_EQ(table_.Entry(2).MasterID(), 0x12);
  table_.Modified = false;
  table_.SetEntryByIDs(2, "Unknown", -1, words, 0x12, 4);
  EXPECT_TRUE(table_.Modified);  // only a raw ID changed
  EXPECT_EQ(table_.Entry(2).SubID(), 4);
}

// Links to entries inside the copied block move with it. Entries 3 to 5 pasted at 10 shift by 7,
// so the link 4 becomes 11, while the 9, outside the block, stays.
TEST_F(CommandTableTest, CopyAndPasteMovesLinksInsideTheBlock) {
  DefineStops(3, 5);
  table_.Entry(5).NextSeqCmdID = 4;
  table_.Entry(3).NextSeqCmdID = 9;  // outside the block: kept
  MarkRange(3, 5);
  table_.CopyMarked();
  EXPECT_EQ(table_.ClipboardCount, 3);
  ASSERT_TRUE(table_.Paste(10));
  EXPECT_EQ(Names(10, 12), (std::vector<std::string>{"E3", "E4", "E5"}));
  EXPECT_EQ(table_.Entry(12).NextSeqCmdID, 11);
  EXPECT_EQ(table_.Entry(10).NextSeqCmdID, 9);
  EXPECT_EQ(Names(3, 5), (std::vector<std::string>{"E3", "E4", "E5"}));
  // The paste uses the clipboard up, so a second paste needs a new copy.
  EXPECT_FALSE(table_.ClipboardFilled);
}

// Source and target share entries, in one case shifted upwards and in the other downwards, so a
// plain copy in one fixed direction would overwrite entries not yet moved. Entries 1 to 3 moved to
// 2 must give E1 to E3 at 2 to 4 and leave entry 1 empty.
TEST_F(CommandTableTest, CutAndPasteOfOverlappingRanges) {
  struct Case {
    int32_t first, last, target;
    std::vector<std::string> names;  // entries 1..6 afterwards
  };
  for (const Case& c : {Case{1, 3, 2, {"-", "E1", "E2", "E3", "-", "-"}},
                        Case{3, 5, 2, {"-", "E3", "E4", "E5", "-", "-"}}}) {
    // Clears what the previous case left, as both cases run on the same table.
    table_.DeleteTable();
    DefineStops(c.first, c.last);
    MarkRange(c.first, c.last);
    table_.CutMarked();
    ASSERT_TRUE(table_.Paste(c.target));
    EXPECT_EQ(Names(1, 6), c.names) << c.first << ".." << c.last << " to " << c.target;
  }
}

// Two entries pasted at 16 would need 16 and 17, but the table ends at 16. The paste is refused as
// a whole: entry 16 is not filled, and the clipboard stays for another try.
TEST_F(CommandTableTest, PastePastTheEndChangesNothing) {
  DefineStops(14, 15);
  MarkRange(14, 15);
  table_.CopyMarked();
  table_.Modified = false;
  EXPECT_FALSE(table_.Paste(16));
  EXPECT_FALSE(table_.Entry(16).EntryDefined);
  EXPECT_FALSE(table_.Modified);
  EXPECT_TRUE(table_.ClipboardFilled);
}

// All unknown commands share one command object, so the IDs live in the entry alone and would be
// lost if the copy took only the command.
TEST_F(CommandTableTest, CopyingAnUnknownCommandCarriesItsRawIDs) {
  table_.SetEntryByIDs(1, "Raw", -1, {}, 0x12, 3);
  MarkRange(1, 1);
  table_.CopyMarked();
  ASSERT_TRUE(table_.Paste(8));
  EXPECT_TRUE(table_.Entry(8).HasUnknownCommand());
  EXPECT_EQ(table_.Entry(8).MasterID(), 0x12);
  EXPECT_EQ(table_.Entry(8).SubID(), 3);
}

TEST_F(CommandTableTest, DeleteMarkedUndefinesOnlyTheMarks) {
  DefineStops(1, 4);
  // MarkEntry adds to the marks already set, so they are cleared first.
  table_.ClearMarks();
  table_.MarkEntry(2);
  table_.MarkEntry(4);
  table_.DeleteMarked();
  EXPECT_EQ(Names(1, 4), (std::vector<std::string>{"E1", "-", "E3", "-"}));
}

}  // namespace
}  // namespace tav
