// The scripts of the program folder that reach into a drive's memory at a byte offset from an
// address, as the program ships them, on drives of three layouts: addresses that count bytes,
// words of two bytes and words of four bytes; and the writers' refusal of what they cannot write
// whole.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/interpreter/sl_context.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "scripting/register_script_classes.h"
#include "tests/app/program_run.h"
#include "tests/script/script_text_support.h"
#include "tests/scripting/vesk/vesk_script_fixture.h"
#include "tests/sim/drive_rings.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;
constexpr int kErrors = sim::DriveRings::kErrors;

struct LayoutCase {
  const char* name;
  uint8_t word_size;
  uint8_t units_per_word;
  // The reader's two block reads of the ring below: from its oldest entry to the ring's end,
  // then from the ring's start.
  Strings ring_reads;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.name; }

// The storage manager of the shipped program folder in place of the fixture's while it lives: the
// shipped scripts load one another by their paths in the program folder.
class ShippedStorage {
 public:
  explicit ShippedStorage(TScriptSystem& system) : fixture_(StorageManager) {
    CreateStorageManager(ProgramPath(test::TProgramRun::ShippedProgramFolder()));
    shipped_.reset(StorageManager);
    shipped_->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
    RegisterScriptClasses(*shipped_, [&system]() -> TScriptSystem* { return &system; });
  }
  ~ShippedStorage() { StorageManager = fixture_; }
  ShippedStorage(const ShippedStorage&) = delete;
  ShippedStorage& operator=(const ShippedStorage&) = delete;

 private:
  TStorageManager* fixture_;
  std::unique_ptr<TStorageManager> shipped_;
};

class ShippedMemoryScriptsTest : public test::VeskScriptFixture,
                                 public testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    sim::DriveLayout layout;
    layout.word_size = GetParam().word_size;
    layout.units_per_word = GetParam().units_per_word;
    LoginTo(layout);
  }
  // Runs the shipped script of the archive entry with the arguments pushed first: "" and what
  // it left on top (if anything) in result, or how it ended as Finish tells it.
  std::string RunShipped(const std::string& entry, const std::vector<TSLObject*>& arguments,
                         TRef<TSLObject>& result) {
    const std::unique_ptr<TScriptTaskInterface> task = CurrentStorageManager().CreateScriptTask();
    task->LoadScript("archive://" + entry);
    for (TSLObject* argument : arguments) task->PushParameter(argument);
    task->Start();
    const std::string end = Finish(*task);
    if (task->IsActive() || task->Failed()) return end;
    if (task->GetContext()->OperandStack().GetCount() > 0) result = task->PopResult();
    return "";
  }

  ShippedStorage storage_{*this};
};

// A ring of 64 bytes with three entries of 14 bytes from byte 42 on: the second wraps at the
// ring's end, and on a drive of four-byte words the oldest begins within a word.
TEST_P(ShippedMemoryScriptsTest, TheRingReaderReadsEachEntryFromTheWordsThatHoldIt) {
  sim::DriveRings& rings = line_.drive.Rings();
  rings.SetMsgSize(14);
  rings.SetBufferSize(kErrors, 64);
  rings.SetPointer(kErrors, 42);
  for (uint16_t n = 1; n <= 3; ++n) {
    rings.AddEntry(kErrors, {n, static_cast<uint16_t>(10 * n), n * 1000, {uint16_t(100 + n)}});
  }
  const TRef<TSLDictionary> ring = MakeRef<TSLDictionary>();
  ring->SetString("DeviceName", "BOX1");
  ring->SetInteger("BufferStartAddr", sim::DriveRings::kErrorRingAddress);
  ring->SetInteger("BufferSize", 64);
  ring->SetInteger("NumberOfMsg", 3);
  ring->SetInteger("MsgSize", 14);
  ring->SetInteger("PtrToNextMsg", rings.Pointer(kErrors));
  TRef<TSLObject> result;
  ASSERT_EQ(RunShipped("Archives\\Messages\\MsgReader.sct", {ring.Get()}, result), "");
  EXPECT_EQ(Sent(), GetParam().ring_reads);
  EXPECT_EQ(test::EncodeText(result.Get()),
            "[D /MsgArray [A "
            "[D /ID 1 /MsgValue 10 /TimeLow 1000 /TimeMidLow 0 /TimeMidHigh 0 /TimeHigh 0 "
            "/ExtArray [A 101 ] ] "
            "[D /ID 2 /MsgValue 20 /TimeLow 2000 /TimeMidLow 0 /TimeMidHigh 0 /TimeHigh 0 "
            "/ExtArray [A 102 ] ] "
            "[D /ID 3 /MsgValue 30 /TimeLow 3000 /TimeMidLow 0 /TimeMidHigh 0 /TimeHigh 0 "
            "/ExtArray [A 103 ] ] ] ] ");
}

// A curve of three one-byte setpoints puts the next one at an odd place of the block.
TEST_P(ShippedMemoryScriptsTest, TheCurvesWrittenComeBackFromTheirPlacesInTheBlock) {
  const std::string record =
      "/DataOffset 70 /ObjType 2816 /XLength 200000 /XDimUUID 4 /YDimUUID 5 /WizardType 0 "
      "/WizardPar1 0 /WizardPar2 0 /WizardPar3 0 /WizardPar4 0 /WizardPar5 0 /WizardPar6 0 "
      "/WizardPar7 0 ";
  const auto curve = [&record](const std::string& name, int id, int size,
                               const std::string& setpoints, int count) {
    return "[D /Info [D /Type 0 /Version 3 /Name '" + name + "' ] /Data [D /Info [D " + record +
           "/CurveName '" + name + "' /ID " + std::to_string(id) + " /DataTypeSize " +
           std::to_string(size) + " /NoOfSetPoints " + std::to_string(count) + " ] /Data [A " +
           setpoints + " ] ] ]";
  };
  const TRef<TSLObject> curves =
      test::DecodeText("[A " + curve("Odd", 1, 1, "1 -2 3", 3) + " " +
                       curve("Next", 2, 2, "-300 400", 2) + " ]");
  const TRef<TSLObject> memory = test::DecodeText(
      "[D /CurveBlockStartAddr 32768 /MaxNumberOfCurves 2 /CurveOffsetPtrSize 2 "
      "/CurvesBlockSize 4096 ]");
  const TRef<TSLObject> device = test::DecodeText("'BOX1'");
  TRef<TSLObject> result;
  ASSERT_EQ(RunShipped("Archives\\CurveCreator\\CurveWriter.sct",
                       {device.Get(), curves.Get(), memory.Get()}, result),
            "");
  ASSERT_EQ(RunShipped("Archives\\CurveCreator\\CurveReader.sct", {device.Get(), memory.Get()},
                       result),
            "");
  Strings read;
  for (int32_t i = 0; i < As<TSLArray>(result.Get()).GetCount(); ++i) {
    const auto& stored =
        As<TSLDictionary>(As<TSLDictionary>(As<TSLArray>(result.Get()).GetObjAtIndex(i))
                              .GetObjWithName("Data"));
    read.push_back(As<TSLDictionary>(stored.GetObjWithName("Info")).GetString("CurveName") + " " +
                   test::EncodeText(stored.GetObjWithName("Data")));
  }
  EXPECT_EQ(read, (Strings{"Odd [A 1 -2 3 ] ", "Next [A -300 400 ] "}));
}

// A command table or curves that the drive's memory cannot take as they are end the writer with
// their first fault before it sends anything: the table's entries keep their 64-byte places, no
// curve is cut to fit.
TEST_P(ShippedMemoryScriptsTest, TheWritersRefuseWhatTheyCannotWriteWholeBeforeTheDriveHearsOfIt) {
  const auto words = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + " ";
    return text;
  };
  const auto table = [&words](int count, const std::string& more = "") {
    return "[D /InfoDict [D /Type 'CommandTable' /Version 1 ] /DataDict [D /CommandTableArray [A "
           "[D /EntryDefined #1 /EntryVersionID 42753 /Name 'Home' /MotionCmdMasterID 1 "
           "/MotionCmdSubID 1 /MotionCmdParArray [A " + words(16) + "] /NextSeqCmdID 0 ] "
           "[D /EntryDefined #1 /EntryVersionID 42753 /Name 'Away' /MotionCmdMasterID 1 "
           "/MotionCmdSubID 1 /MotionCmdParArray [A " + words(count) + "] /NextSeqCmdID -1 ] " +
           more + "] ] ]";
  };
  const auto curves = [](const std::string& setpoints, int count, int second_id = 2) {
    const std::string record =
        "/DataOffset 70 /ObjType 2816 /XLength 200000 /XDimUUID 4 /YDimUUID 5 /WizardType 0 "
        "/WizardPar1 0 /WizardPar2 0 /WizardPar3 0 /WizardPar4 0 /WizardPar5 0 /WizardPar6 0 "
        "/WizardPar7 0 /DataTypeSize 1 ";
    return "[A [D /Info [D ] /Data [D /Info [D " + record +
           "/CurveName 'Lift' /ID 1 /NoOfSetPoints 2 ] /Data [A 1 2 ] ] ] "
           "[D /Info [D ] /Data [D /Info [D " + record + "/CurveName 'Feed' /ID " +
           std::to_string(second_id) + " /NoOfSetPoints " + std::to_string(count) +
           " ] /Data [A " + setpoints + " ] ] ] ]";
  };
  static const std::string table_writer = "Archives\\CommandTable\\CommandTableWriter.sct";
  static const std::string curve_writer = "Archives\\CurveCreator\\CurveWriter.sct";
  // Each fault names the shipped script that found it, and the line there.
  static const std::string in_image = "[CommandTableImage.sct, 12] ";
  static const std::string in_block = "[CurveBlock.sct, 17] ";
  const struct {
    std::string writer;
    std::string argument;
    std::string fault;
  } refused[] = {
      {table_writer, table(15),
       in_image + "Runtime error: the command table entry 2 has 15 parameter words; an entry has "
                  "16"},
      {table_writer, table(17),
       in_image + "Runtime error: the command table entry 2 has 17 parameter words; an entry has "
                  "16"},
      {table_writer, table(16, "[D /EntryDefined #1 /Name 'Lost' ] "),
       in_image + "Runtime error: the command table entry 3 has no NextSeqCmdID"},
      {curve_writer, curves("1 2 3", 4),
       in_block + "Runtime error: the curve \"Feed\" holds 3 setpoints; its NoOfSetPoints says 4"},
      {curve_writer, curves("1 300", 2),
       in_block +
           "Runtime error: the curve \"Feed\" has a setpoint that does not fit its DataTypeSize 1"},
      {curve_writer, curves("1 2", 2, 1), in_block + "Runtime error: two curves have the ID 1"},
  };
  // The writer's arguments before and after the table or curves.
  const auto arguments = [](const std::string& writer, const std::string& argument) {
    return writer == table_writer
               ? "3 16 2424832 'BOX1' " + argument
               : "'BOX1' " + argument +
                     " [D /CurveBlockStartAddr 32768 /MaxNumberOfCurves 2 "
                     "/CurveOffsetPtrSize 2 /CurvesBlockSize 4096 ]";
  };
  // Runs the writer with the arguments of the text, each an element of an array.
  const auto run = [this](const std::string& writer, const std::string& text) {
    const TRef<TSLObject> values = test::DecodeText("[A " + text + " ]");
    std::vector<TSLObject*> pushed;
    for (int32_t i = 0; i < As<TSLArray>(values.Get()).GetCount(); ++i) {
      pushed.push_back(As<TSLArray>(values.Get()).GetObjAtIndex(i));
    }
    TRef<TSLObject> result;
    return RunShipped(writer, pushed, result);
  };
  for (const auto& write : refused) {
    EXPECT_EQ(run(write.writer, arguments(write.writer, write.argument)), "error: " + write.fault);
    EXPECT_EQ(Sent(), Strings{}) << write.fault;
  }
  // A whole table is written.
  EXPECT_EQ(run(table_writer, arguments(table_writer, table(16))), "");
  EXPECT_FALSE(Sent().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ShippedMemoryScriptsTest,
    testing::Values(LayoutCase{"Bytes", 2, 2, {"30 2A 10 24 16", "30 00 10 24 14"}},
                    LayoutCase{"Words", 2, 1, {"30 15 10 24 16", "30 00 10 24 14"}},
                    LayoutCase{"FourByteWords", 4, 1, {"30 0A 10 24 18", "30 00 10 24 14"}}),
    [](const auto& kind) { return std::string(kind.param.name); });

}  // namespace
}  // namespace tav
