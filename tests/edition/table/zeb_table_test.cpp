/*
 * Checks the two forms a command table takes: the binary header and entry images exchanged with a
 * drive, and the dictionary it is stored in. A shared fixture provides the storage, the model and
 * the command definitions that tables and entries rely on, and the parameterised suites derive
 * from it. Most tests go both ways, reading an image or dictionary, writing it back and comparing
 * bytes or data. The rest feed in short, oversized or altered input and check that it is refused
 * with an exception and that the table keeps its earlier state.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "device/model/model_manager.h"
#include "edition/manager/zeb_manager.h"
#include "edition/table/zeb_bytes.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_startup.h"
#include "tests/sim/drive_zeb_table.h"
#include "tests/support/build_paths.h"
#include "tests/support/hex_text.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

// The constructor body runs once the members exist and the destructor body while they still do, so
// the global ZebManager is set only during the lifetime of zeb_manager_.
class ZebTableTest : public testing::Test {
 protected:
  ZebTableTest() {
    // The command definitions come from an archive path, so the storage manager has to exist
    // before they are loaded.
    CreateStorageManager(ProgramPath(std::string(test::kTestProgramFolder) + "/"));
    zeb_manager_.LoadCommands("archive://Archives\\ObjectLoader\\ZebCmdDef.stx");
    ZebManager = &zeb_manager_;
  }
  ~ZebTableTest() override {
    ZebManager = nullptr;
    delete StorageManager;
    // Cleared after the delete so that the global does not dangle between tests; each test's
    // constructor creates its own manager.
    StorageManager = nullptr;
  }
  // Builds a record of the named command type. The value is dropped silently when that type has no
  // "Value" field.
  TRef<TSLRecord> Command(const std::string& name, const std::string& caption, int64_t value) {
    TRef<TSLRecord> command = NewZebCommand(name);
    command->SetString("Caption", caption);
    if (command->Exists("Value")) command->SetInteger("Value", value);
    return command;
  }

  // Declared first and therefore destroyed last, after the manager and the model.
  test::ScopedMainScheduler scheduler_;
  TModelManager model_{nullptr};
  TZebManager zeb_manager_;
};

TEST_F(ZebTableTest, AHeaderImageGivesPlaceholdersUntilTheEntriesAreRead) {
  TZebTable table(model_);
  sim::DriveZebTable::Header header;
  header.version = 7;
  header.name = "Vwxyz";
  header.orientation = -90;
  header.payload = 123456;
  std::string image = sim::DriveZebTable::HeaderImage(header, 3);
  image[0] = '\x55';  // the format word means nothing to the program
  table.LoadFromImage(image);
  EXPECT_EQ(table.TableName, "Vwxyz");
  EXPECT_EQ(table.Orientation, -90);
  EXPECT_EQ(table.Payload, 123456);
  // The header carries just the number of commands, so the table fills itself with that many NOPs,
  // captioned Cmd0 to Cmd2 here.
  ASSERT_EQ(table.GetCommandCount(), 3);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(table.GetCommand(i).GetTypeName(), "NOP");
    EXPECT_EQ(table.GetCommand(i).GetString("Caption"), "Cmd" + std::to_string(i));
  }
  // Written back with format word 2, the version read and the orientation as FFA6h.
  const std::string written = table.SaveToImage();
  // One request byte, 11h, and the 40 bytes of the header.
  EXPECT_EQ(written.size(), 41u);
  EXPECT_EQ(test::Hex(written.substr(0, 5)), "11 02 00 07 00");
  // -90 as a 16-bit two's complement is 65536 - 90 = 65446 = FFA6h, sent low byte first. Offset 29
  // here is offset 28 of the header, because of the request byte in front.
  EXPECT_EQ(test::Hex(written.substr(29, 2)), "A6 FF");
  // Past the format word, each byte must come back as it was read, including fields that the test
  // does not look at by name.
  EXPECT_EQ(written.substr(1), std::string("\x02\x00", 2) + image.substr(2));
}

TEST_F(ZebTableTest, AShortOrOverfullHeaderLeavesTheTableAsItWas) {
  TZebTable table(model_);
  table.LoadFromImage(sim::DriveZebTable::HeaderImage({}, 2));
  // One byte short of the 40-byte header.
  EXPECT_THROW(table.LoadFromImage(std::string(39, '\0')), Exception);
  // One command more than the 256 a table can hold.
  EXPECT_THROW(table.LoadFromImage(sim::DriveZebTable::HeaderImage({}, 257)), Exception);
  // Still the two commands of the first load: neither refused image changed the count.
  EXPECT_EQ(table.GetCommandCount(), 2);
}

TEST_F(ZebTableTest, AStoredTableReadsBackEqual) {
  TZebTable table(model_);
  table.TableName = "Axis";
  table.Voltage = 4800;
  table.Orientation = -45;
  table.PGain = 9;
  table.LoadFromImage(sim::DriveZebTable::HeaderImage({}, 2));
  // SetCommand replaces the placeholders that the two-command header made at indexes 0 and 1.
  table.SetCommand(0, Command("AbsMove", "Out", 1000));
  table.SetCommand(1, Command("PressToPos", "Press", -500));
  const TRef<TSLDictionary> stored = table.SaveToDictionary();
  const auto& data = As<TSLDictionary>(stored->GetObjWithName("Data"));
  EXPECT_EQ(data.GetInteger("CmdCount"), 2);
  EXPECT_EQ(As<TSLArray>(data.GetObjWithName("CmdArray")).GetCount(), 2);
  const auto& info = As<TSLDictionary>(stored->GetObjWithName("Info"));
  EXPECT_EQ(info.GetString("Type"), "ZebTable");
  EXPECT_EQ(info.GetInteger("Version"), 1);

  TZebTable other(model_);
  // The name is changed in a copy, since info refers into the stored dictionary itself.
  auto header = info.Copy();
  header->SetString("Name", "Reloaded");
  other.CreateOpen(*header, data);
  EXPECT_EQ(other.Name(), "Reloaded");
  // Just the "Data" parts are compared; the "Info" parts differ by the new name.
  EXPECT_TRUE(other.SaveToDictionary()->GetObjWithName("Data")->IsEqual(&data));
  EXPECT_EQ(other.GetCommand(1).GetInteger("Value"), -500);
}

// Stored tables that CreateOpen refuses, leaving the table as it was.
struct TRefusedCase {
  const char* name;
  // Gets copies of a valid table's "Info" and "Data" and breaks one thing, so that the refusal can
  // be put down to that change.
  std::function<void(TSLDictionary& header, TSLDictionary& data)> spoil;
  std::string message;
};

class ZebTableRefusalTest : public ZebTableTest, public testing::WithParamInterface<TRefusedCase> {};

TEST_P(ZebTableRefusalTest, ATableThatDoesNotFitIsRefused) {
  TZebTable table(model_);
  table.LoadFromImage(sim::DriveZebTable::HeaderImage({}, 1));
  const TRef<TSLDictionary> stored = table.SaveToDictionary();
  auto header = As<TSLDictionary>(stored->GetObjWithName("Info")).Copy();
  auto data = As<TSLDictionary>(stored->GetObjWithName("Data")).Copy();
  GetParam().spoil(*header, *data);
  TZebTable target(model_);
  target.TableName = "kept";
  try {
    target.CreateOpen(*header, *data);
    // Records the failure without throwing, so the checks on the target below still run.
    ADD_FAILURE() << "not refused";
  } catch (const Exception& e) {
    // The whole text is compared, which shows that the intended check refused the table and not
    // another one.
    EXPECT_EQ(e.Message(), GetParam().message);
  }
  // The name and the count of zero show that nothing was taken over before the refusal.
  EXPECT_EQ(target.TableName, "kept");
  EXPECT_EQ(target.GetCommandCount(), 0);
}

const std::string kUnknown = "TZebTable.CreateOpen: unknown type or version!";

// The table being spoiled holds one command, so a CmdCount of 2 exceeds its array.
INSTANTIATE_TEST_SUITE_P(
    Table, ZebTableRefusalTest,
    testing::Values(
        TRefusedCase{"Version2", [](TSLDictionary& h, TSLDictionary&) { h.SetInteger("Version", 2); },
                     kUnknown},
        TRefusedCase{"CurveObject",
                     [](TSLDictionary& h, TSLDictionary&) { h.SetString("Type", "CurveObject"); },
                     kUnknown},
        TRefusedCase{"CountBeyondArray",
                     [](TSLDictionary&, TSLDictionary& d) { d.SetInteger("CmdCount", 2); },
                     "TZebTable.CreateOpen: invalid table data (CmdCount)"},
        TRefusedCase{"CommandNoRecord",
                     [](TSLDictionary&, TSLDictionary& d) {
                       // The count still matches the array; what is wrong is that element 0 is now
                       // a string and not a record.
                       As<TSLArray>(d.GetObjWithName("CmdArray")).SetString(0, "x");
                     },
                     "TZebTable.CreateOpen: invalid table data (CmdArray)"},
        TRefusedCase{"VoltageMissing",
                     [](TSLDictionary&, TSLDictionary& d) { d.RemoveObject("Voltage"); },
                     "TZebTable.CreateOpen: invalid table data (Voltage)"}),
    [](const testing::TestParamInfo<TRefusedCase>& param) { return std::string(param.param.name); });

// Entry images by command type, as 12h writes them (after the number) and 02h answers them.
struct TEntryCase {
  // Also becomes the test's name, so it must be unique among the cases and hold no spaces.
  const char* type;
  std::string image;  // type code, caption, values
};

class ZebEntryTest : public ZebTableTest, public testing::WithParamInterface<TEntryCase> {};

// Decodes the image, then encodes the record as entry 300 and expects the same bytes again.
TEST_P(ZebEntryTest, EntriesGoOutAndComeBackByType) {
  const TEntryCase& c = GetParam();
  TRef<TSLRecord> entry = DecodeZebTableEntry(c.image);
  EXPECT_EQ(entry->GetTypeName(), c.type);
  const std::string written = EncodeZebTableEntry(*entry, 300);
  // The request byte 12h, a two-byte entry number and 40 bytes of entry.
  ASSERT_EQ(written.size(), 43u);
  // 300 is 012Ch, low byte first; a number above 255 shows that both bytes are written.
  EXPECT_EQ(test::Hex(written.substr(0, 3)), "12 2C 01");
  EXPECT_EQ(written.substr(3), ZeroPadded(c.image, 40));
}

// "Fifteen chars.." fills the caption to its limit of 15 characters. The AnTrigPos case has
// position 0 because the encoder writes 0 there, so another value would not come back.
INSTANTIATE_TEST_SUITE_P(
    Table, ZebEntryTest,
    testing::Values(TEntryCase{"NOP", sim::DriveZebTable::EntryImage(0, "idle")},
                    TEntryCase{"AbsMove", sim::DriveZebTable::EntryImage(1, "Abc", -3, 20, 100)},
                    TEntryCase{"RelMove",
                               sim::DriveZebTable::EntryImage(2, "Fifteen chars..", 7, 0, 5)},
                    TEntryCase{"PressToPos", sim::DriveZebTable::EntryImage(3, "P", 9, 1500)},
                    TEntryCase{"AnTrigPos", sim::DriveZebTable::EntryImage(4, "T", 0, 30, 60)}),
    [](const testing::TestParamInfo<TEntryCase>& param) { return std::string(param.param.type); });

TEST_F(ZebTableTest, AnUnknownCodeIsANopAndAShortEntryIsRefused) {
  TRef<TSLRecord> entry = DecodeZebTableEntry(sim::DriveZebTable::EntryImage(9, "odd", 5));
  EXPECT_EQ(entry->GetTypeName(), "NOP");
  EXPECT_EQ(entry->GetString("Caption"), "odd");
  // 18 bytes hold the type code and the caption but none of the values.
  EXPECT_THROW(DecodeZebTableEntry(std::string("\x01\x00", 2) + std::string(16, 'a')), Exception);
  // An "AnTrigPos" carries 0 as position whatever its record holds.
  TRef<TSLRecord> trigger = NewZebCommand("AnTrigPos");
  trigger->SetString("Caption", "a caption longer than fifteen");
  if (trigger->Exists("Value")) trigger->SetInteger("Value", 77);
  const std::string written = EncodeZebTableEntry(*trigger, 1);
  // The caption starts at 5, after the three request bytes and the two-byte type code. Its field
  // has 16 bytes: 29 characters are cut to 15 and a closing zero.
  EXPECT_EQ(written.substr(5, 16), std::string("a caption longe") + '\0');
  // The position follows the caption at 5 + 16 = 21; the 77 must not appear there.
  EXPECT_EQ(written.substr(21, 4), std::string(4, '\0'));
}

TEST_F(ZebTableTest, PositionsRoundToHundredsHalvesToEven) {
  // 1250 lies midway between 1200 and 1300 and goes to the even multiple, 12 x 100; 1350 goes up
  // to 14 x 100 by the same rule.
  EXPECT_EQ(RoundToMultiple(1250, 100), 1200);
  EXPECT_EQ(RoundToMultiple(1350, 100), 1400);
  EXPECT_EQ(RoundToMultiple(-1250, 100), -1200);
  // 2147483647 is 47 above a multiple of 100 and so rounds down; the next multiple, 2147483700,
  // would not fit in 32 bits.
  EXPECT_EQ(RoundToMultiple(INT32_MAX, 100), 2147483600);
}

}  // namespace
}  // namespace tav
