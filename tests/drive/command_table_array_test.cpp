// The stored form of a command table: records of the entry template written from the entries and
// read back, and stored tables that the entries cannot all take.
#include "drive/command_table/command_table_array.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "drive/control_panel/motion_cmd_catalogue.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "script/values/sl_longint.h"
#include "tests/script/script_text_support.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

// Entries hold pointers to commands and parameters inside catalogue_, so they must not outlive the
// fixture.
class CommandTableArrayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lookup passed beside the file name has no answer for any number, so the tests depend on
    // the list file alone.
    catalogue_.LoadFromFile(std::string(test::kTestDataFolder) + "/program/MCData/MotionCmdList.csv",
                            [](int32_t) { return std::nullopt; });
  }

  // Reading fills entries that already exist, element 0 into entry 0 and so on, so a test first
  // decides how many there are.
  static TCommandTableEntries Entries(size_t count) {
    TCommandTableEntries entries;
    for (size_t i = 0; i < count; ++i) entries.push_back(std::make_unique<TCommandTableEntry>());
    return entries;
  }

  // Expects a fresh entry, because parameter values are appended. The command goes in before
  // HasUnknownCommand is asked, and the value slots exist before the bytes are decoded into them.
  void Define(TCommandTableEntry& entry, int32_t master, int32_t sub, const std::string& name,
              const std::string& bytes, int32_t next = -1) const {
    const TMotionCmd* command = Find(master, sub);
    entry.EntryDefined = true;
    entry.Name = name;
    entry.MotionCmd = command;
    entry.NextSeqCmdID = next;
    // The custom command stands in for any pair the catalogue lacks, so IDs such as 0x12 and 3
    // would be lost if they were not kept here.
    if (entry.HasUnknownCommand()) {
      entry.RawMasterID = master;
      entry.RawSubID = sub;
    }
    for (int32_t i = 0; i < command->ParameterCount(); ++i) {
      entry.ParValues.push_back({&command->Parameter(i), 0});
    }
    entry.ReadParameterBytes(bytes);
  }

  // Falls back to the custom command, so under this lookup unknown IDs are kept instead of
  // refused.
  const TMotionCmd* Find(int32_t master, int32_t sub) const {
    const TMotionCmd* command = catalogue_.FindMotionCmd(master, sub);
    return command ? command : catalogue_.CustomCommand();
  }

  // Reads the data dictionary of the script text into the entries; the messages it reports.
  std::vector<std::string> Read(const std::string& text, TCommandTableEntries& entries) const {
    std::vector<std::string> messages;
    // Holds the decoded tree for the whole read, since the dictionary is passed on from inside it.
    const TRef<TSLObject> data = test::DecodeText(text);
    TCommandTableArray::Read(
        As<TSLDictionary>(data.Get()), entries,
        [this](int32_t master, int32_t sub) { return Find(master, sub); },
        [&messages](const std::string& message) { messages.push_back(message); });
    return messages;
  }

  TMotionCmdCatalogue catalogue_;
};

TEST_F(CommandTableArrayTest, WrittenRecordsReadBackToTheSameImages) {
  // Entry 2 is left undefined to show that a gap still gets its record.
  TCommandTableEntries entries = Entries(4);
  // The bytes pass through a C string, which ends at the first zero: three arrive, FE FF 01.
  // Missing bytes count as 0, so the values are still -2 and 1.
  Define(*entries[0], 2, 1, "Set UPID", "\xFE\xFF\x01\x00", 2);
  Define(*entries[1], 0x12, 3, "Custom Move", "\x34\x12");
  Define(*entries[3], 3, 0, "Stop At The End Now!", "");
  const TRef<TSLDictionary> entry_template = TCommandTableArray::MakeEntryTemplate();
  TSLDictionary data;
  TCommandTableArray::Write(entries, *entry_template, data);

  const auto& records = As<TSLArray>(data.GetObjWithName("CommandTableArray"));
  ASSERT_EQ(records.GetCount(), 4);
  const auto& first = As<TSLRecord>(records.GetObjAtIndex(0));
  // Compares addresses: the record is of the given template, not of a copy.
  EXPECT_EQ(first.RecordType(), entry_template.Get());
  const std::vector<std::string> fields = {"EntryDefined",      "EntryVersionID", "Name",
                                           "MotionCmdMasterID", "MotionCmdSubID",
                                           "MotionCmdParArray", "NextSeqCmdID"};
  // The order of the fields is fixed, not just their names.
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(first.GetNameAtIndex(i), fields[i]);
  const auto& words = As<TSLArray>(first.GetObjWithName("MotionCmdParArray"));
  // Sixteen words hold the 32 parameter bytes, however few the command uses. Read low byte first
  // and unsigned, FE FF becomes 0xFFFE, which is 65534 and not -2.
  ASSERT_EQ(words.GetCount(), 16);
  EXPECT_EQ(As<TSLLongint>(words.GetObjAtIndex(0)).GetAsInteger(), 0xFFFE);
  const auto& undefined = As<TSLRecord>(records.GetObjAtIndex(2));
  EXPECT_FALSE(undefined.GetBoolean("EntryDefined"));
  // An undefined entry still carries the version ID, with -1 in place of the master ID.
  EXPECT_EQ(undefined.GetInteger("EntryVersionID"), 0xA701);
  EXPECT_EQ(undefined.GetInteger("MotionCmdMasterID"), -1);

  TCommandTableEntries copy = Entries(4);
  // Any message is a failure here. FAIL leaves just the lambda, so the read itself runs on.
  TCommandTableArray::Read(
      data, copy, [this](int32_t master, int32_t sub) { return Find(master, sub); },
      [](const std::string& message) { FAIL() << message; });
  // Images are compared for defined entries; for a gap, the flag is what has to survive.
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(copy[i]->EntryDefined, entries[i]->EntryDefined) << i;
    if (entries[i]->EntryDefined) {
      EXPECT_EQ(copy[i]->GetImage(), entries[i]->GetImage()) << i;
    }
  }
  // The stored word 65534 turns back into -2 because the parameter's type is signed.
  EXPECT_EQ(copy[0]->ParValues[0].Value, -2);
  EXPECT_EQ(copy[1]->RawMasterID, 0x12);
  // All 20 characters come back, although the image has room for 16.
  EXPECT_EQ(copy[3]->Name, "Stop At The End Now!");
}

TEST_F(CommandTableArrayTest, ElementsTheEntriesCannotTakeAreReportedAndTheRestRead) {
  // Six entries meet five elements. Entries 4 and 5 start out defined, to tell an element that
  // clears its entry from an entry that no element reaches.
  TCommandTableEntries entries = Entries(6);
  Define(*entries[4], 3, 0, "Was defined", "");
  Define(*entries[5], 3, 0, "Past the array", "");
  // 42753 is 0xA701, the version the writer stores; 42754 is one higher. The elements are, in
  // turn, a record with a single parameter word, one of the other version, one without its
  // parameter array, a string, and one marked undefined with no further fields.
  const std::vector<std::string> messages = Read(R"([D /CommandTableArray [A
    [D /EntryDefined #1 /EntryVersionID 42753 /Name 'Short' /MotionCmdMasterID 2
       /MotionCmdSubID 1 /MotionCmdParArray [A 65534] /NextSeqCmdID 2]
    [D /EntryDefined #1 /EntryVersionID 42754 /Name 'Next version' /MotionCmdMasterID 3
       /MotionCmdSubID 0 /MotionCmdParArray [A] /NextSeqCmdID -1]
    [D /EntryDefined #1 /EntryVersionID 42753 /Name 'No words' /MotionCmdMasterID 3
       /MotionCmdSubID 0 /NextSeqCmdID -1]
    'not a record'
    [D /EntryDefined #0]
  ]])",
                                                 entries);
  // IDs in messages count from 1, so ID 2 is entries[1]. The missing array and the string get the
  // same text as the other version, and the undefined element is no error.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Entry with ID 2 could not be imported! Unknown Entry Version ID!",
                          "Entry with ID 3 could not be imported! Unknown Entry Version ID!",
                          "Entry with ID 4 could not be imported! Unknown Entry Version ID!"}));
  ASSERT_TRUE(entries[0]->EntryDefined);
  EXPECT_EQ(entries[0]->MotionCmd, catalogue_.FindMotionCmd(2, 1));
  EXPECT_EQ(entries[0]->ParValues[0].Value, -2);
  EXPECT_EQ(entries[0]->ParValues[1].Value, 0);  // the short array's missing bytes
  EXPECT_EQ(entries[0]->NextSeqCmdID, 2);
  // Entries 1 to 3 stay undefined because their elements were refused; entry 4 is cleared by its
  // stored flag.
  for (size_t i = 1; i < 5; ++i) EXPECT_FALSE(entries[i]->EntryDefined) << i;
  EXPECT_EQ(entries[5]->Name, "Past the array");
}

TEST_F(CommandTableArrayTest, UnknownIDsKeepTheirRawIDsAndBytes) {
  TCommandTableEntries entries = Entries(1);
  // There are 17 words: the sixteenth, 7, lands in bytes 30 and 31, and the seventeenth, 99, is
  // dropped without a message. The next ID is 4294967296 plus 2; cut to 32 bits it would name
  // entry 2, so it is read as no link.
  EXPECT_TRUE(Read(R"([D /CommandTableArray [A
    [D /EntryDefined #1 /EntryVersionID 42753 /Name 'Unknown' /MotionCmdMasterID 18
       /MotionCmdSubID 3 /MotionCmdParArray [A 4660 0 0 0 0 0 0 0 0 0 0 0 0 0 0 7 99]
       /NextSeqCmdID 4294967298]]])",
                   entries)
                  .empty());
  const TCommandTableEntry& entry = *entries[0];
  EXPECT_TRUE(entry.HasUnknownCommand());
  EXPECT_EQ(entry.MasterID(), 0x12);
  EXPECT_EQ(entry.SubID(), 3);
  EXPECT_EQ(entry.NextSeqCmdID, -1);  // beyond 32 bits: none
  // 4660 is 0x1234, kept low byte first.
  EXPECT_EQ(entry.ParameterBytes().substr(0, 2), "\x34\x12");
  // The length is given because the literal contains a zero byte.
  EXPECT_EQ(entry.ParameterBytes().substr(30, 2), std::string("\x07\x00", 2));
}

// This lookup returns null where Find would give the custom command, so the reader has nothing to
// decode the parameters with and reports the entry.
TEST_F(CommandTableArrayTest, WithoutAFindableCommandTheEntryStaysUndefined) {
  TCommandTableEntries entries = Entries(1);
  std::vector<std::string> messages;
  // The temporary that DecodeText returns lives until the end of this whole call, so its
  // dictionary stays valid during the read.
  TCommandTableArray::Read(
      As<TSLDictionary>(test::DecodeText(R"([D /CommandTableArray [A
        [D /EntryDefined #1 /EntryVersionID 42753 /Name 'x' /MotionCmdMasterID 9
           /MotionCmdSubID 9 /MotionCmdParArray [A] /NextSeqCmdID -1]]])")
                            .Get()),
      entries, [](int32_t, int32_t) { return nullptr; },
      [&messages](const std::string& message) { messages.push_back(message); });
  EXPECT_EQ(messages, std::vector<std::string>{
                          "Entry with ID 1 could not be imported! Unknown Motion Command!"});
  EXPECT_FALSE(entries[0]->EntryDefined);
}

}  // namespace
}  // namespace tav
