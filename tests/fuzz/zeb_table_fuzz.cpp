// Fuzz target: the edition table's data from outside. The first byte chooses what the rest is:
// (0) the drive's header image (answer of 01h), loaded into a table and written back; (1) an
// entry image (answer of 02h), decoded and encoded again; (2) a status block (answer of 03h);
// (3) the script text of a stored "ZebTable" item ([D /Info [D ...] /Data [D ...]]), reloaded
// into a table in place and stored again. Every failure must be a program exception.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "device/model/model_manager.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_status_block.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"

namespace {

using namespace tav;

using fuzz::Try;
using test::DecodeText;

const char kCommands[] = R"([D /ZebCmds [A
  [D /CmdId 0 /CmdName 'NOP' /CmdRec [R [D:NOP /Caption '' /CmdID 0 ] [A '' 0 ] ] ]
  [D /CmdId 1 /CmdName 'AbsMove'
     /CmdRec [R [D:AbsMove /Caption '' /CmdID 1 /Value 0 /ExtraPayload 0 /SpeedPercent 100 ]
                [A '' 1 0 0 100 ] ] ]
  [D /CmdId 2 /CmdName 'RelMove'
     /CmdRec [R [D:RelMove /Caption '' /CmdID 2 /Value 0 /ExtraPayload 0 /SpeedPercent 100 ]
                [A '' 2 0 0 100 ] ] ]
  [D /CmdId 3 /CmdName 'PressToPos'
     /CmdRec [R [D:PressToPos /Caption '' /CmdID 3 /Value 0 /MaxPressForce 0 ] [A '' 3 0 0 ] ] ]
  [D /CmdId 4 /CmdName 'AnTrigPos'
     /CmdRec [R [D:AnTrigPos /Caption '' /CmdID 4 /ExtraPayload 0 /SpeedPercent 100 ]
                [A '' 4 0 100 ] ] ]
]])";

// The program's storage manager and the edition's commands, made once.
struct TEnvironment {
  TEnvironment() {
    MainScheduler = &scheduler;
    model = std::make_unique<TModelManager>(nullptr);
    const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    const std::string folder = (base / ("zeb_fuzz_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(folder);
    CreateStorageManager(ProgramPath(folder + "/"));
    std::ofstream(folder + "/ZebCmdDef.stx") << kCommands;
    commands.LoadCommands(ProgramPath(folder + "/ZebCmdDef.stx"));
    std::filesystem::remove_all(folder);
    ZebManager = &commands;
  }

  TKxScheduler scheduler;  // the tables' model entries need one
  std::unique_ptr<TModelManager> model;
  TZebManager commands;
};

// Never freed: it must outlive the program's thread-local pools, which go first at exit.
TEnvironment& Environment() {
  static TEnvironment& environment = *new TEnvironment;
  return environment;
}

void UseStoredItem(TZebTable& table, const std::string& text) {
  const TRef<TSLObject> value = DecodeText(text);
  if (!Is<TSLDictionary>(value.Get())) return;
  const auto& item = As<TSLDictionary>(value.Get());
  if (!item.Exists("Info") || !item.Exists("Data")) return;
  if (!Is<TSLDictionary>(item.GetObjWithName("Info")) ||
      !Is<TSLDictionary>(item.GetObjWithName("Data"))) {
    return;
  }
  table.CreateOpen(As<TSLDictionary>(item.GetObjWithName("Info")),
                   As<TSLDictionary>(item.GetObjWithName("Data")));
  table.SaveToDictionary();
  table.SaveToImage();
  for (int32_t i = 0; i < table.GetCommandCount(); ++i) {
    EncodeZebTableEntry(table.GetCommand(i), i + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvironment& environment = Environment();
  fuzz::FuzzInput input(data, size);
  const uint8_t choice = input.Byte();
  const std::string rest = input.Bytes(size);
  TZebTable table(*environment.model);
  switch (choice % 4) {
    case 0:
      Try([&] {
        table.LoadFromImage(rest);
        table.SaveToImage();
        table.SaveToDictionary();
      });
      break;
    case 1:
      Try([&] { EncodeZebTableEntry(*DecodeZebTableEntry(rest), 1); });
      break;
    case 2:
      Try([&] { TZebStatusBlock::Decode(rest); });
      break;
    default:
      Try([&] { UseStoredItem(table, rest); });
      break;
  }
  return 0;
}
