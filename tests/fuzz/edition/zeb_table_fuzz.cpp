// Fuzz target: the edition table's data from outside. The first byte chooses what the rest is:
// (0) the drive's header image (answer of 01h), loaded into a table and written back; (1) an
// entry image (answer of 02h), decoded and encoded again; (2) a status block (answer of 03h);
// (3) the script text of a stored "ZebTable" item ([D /Info [D ...] /Data [D ...]]), reloaded
// into a table in place and stored again; (4) the script text of a configuration file and (5) of
// an actuator definition, through the checks of the table window against a table of three
// commands. Every failure must be a program exception.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "device/model/model_manager.h"
#include "edition/limits/zeb_checks.h"
#include "edition/manager/zeb_manager.h"
#include "edition/service/zeb_status_block.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"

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

const char kMotorTypes[] = R"([D /MotorType [A
  [D /MaxCurrent 3.0 /PhaseRes 9.2 /ForceConst 9.0 ]
  [D /MaxCurrent 5.0 /PhaseRes 0.0 /ForceConst 16.5 ]
]])";

// The device units of the checks: position, speed, acceleration, mass, force, voltage and
// orientation as the table drive declares them.
const char kUnits[] = R"([A
  [D /UUID 5 /UnitName 'Position' /SICaption 'm' /SIOffset 0.0 /SIScale 1e-07
     /MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.0001
     /ImperialCaption 'in' /ImperialOffset 0.0 /ImperialScale 3.937007874015748e-06]
  [D /UUID 6 /UnitName 'Speed' /SICaption 'm/s' /SIOffset 0.0 /SIScale 1e-06
     /MetricCaption 'mm/s' /MetricOffset 0.0 /MetricScale 0.001
     /ImperialCaption 'in/s' /ImperialOffset 0.0 /ImperialScale 3.937007874015748e-05]
  [D /UUID 7 /UnitName 'Acceleration' /SICaption 'm/s2' /SIOffset 0.0 /SIScale 1e-05
     /MetricCaption 'mm/s2' /MetricOffset 0.0 /MetricScale 0.01
     /ImperialCaption 'in/s2' /ImperialOffset 0.0 /ImperialScale 0.0003937007874015748]
  [D /UUID 8 /UnitName 'Mass' /SICaption 'kg' /SIOffset 0.0 /SIScale 0.001
     /MetricCaption 'kg' /MetricOffset 0.0 /MetricScale 0.001
     /ImperialCaption 'lb' /ImperialOffset 0.0 /ImperialScale 0.002204622621848776]
  [D /UUID 9 /UnitName 'Force' /SICaption 'N' /SIOffset 0.0 /SIScale 0.01
     /MetricCaption 'N' /MetricOffset 0.0 /MetricScale 0.01
     /ImperialCaption 'lbf' /ImperialOffset 0.0 /ImperialScale 0.002248089430997105]
  [D /UUID 11 /UnitName 'Voltage' /SICaption 'V' /SIOffset 0.0 /SIScale 0.01
     /MetricCaption 'V' /MetricOffset 0.0 /MetricScale 0.01
     /ImperialCaption 'V' /ImperialOffset 0.0 /ImperialScale 0.01]
  [D /UUID 21 /UnitName 'Orientation' /SICaption 'rad' /SIOffset 0.0
     /SIScale 0.017453292519943295 /MetricCaption 'deg' /MetricOffset 0.0 /MetricScale 1.0
     /ImperialCaption 'deg' /ImperialOffset 0.0 /ImperialScale 1.0]
])";

// A vertical axis at 48 V: a move with extra payload, a relative move and a press.
const char kCheckedTable[] = R"([D /Info [D /Type 'ZebTable' /Version 1 ]
  /Data [D /ZebTableName 'My Axis' /CmdCount 3 /Voltage 4800 /Payload 1000 /Orientation 90
    /ExtForce 500 /PGain 120 /DGain 30 /IGain 4 /CmdArray [A
      [R [D:AbsMove /Caption '' /CmdID 1 /Value 0 /ExtraPayload 0 /SpeedPercent 100 ]
         [A 'Pick' 1 900000 500 80 ] ]
      [R [D:RelMove /Caption '' /CmdID 2 /Value 0 /ExtraPayload 0 /SpeedPercent 100 ]
         [A 'Back' 2 -200000 0 100 ] ]
      [R [D:PressToPos /Caption '' /CmdID 3 /Value 0 /MaxPressForce 0 ]
         [A 'Press' 3 950000 2000 ] ] ] ] ])";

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
    std::ofstream(folder + "/ZebMotData.stx") << kMotorTypes;
    commands.LoadCommands(ProgramPath(folder + "/ZebCmdDef.stx"));
    commands.LoadMotorTypes(ProgramPath(folder + "/ZebMotData.stx"));
    std::filesystem::remove_all(folder);
    ZebManager = &commands;
    units = TZebUnits::FromRecords(As<TSLArray>(DecodeText(kUnits).Get()));
  }

  TKxScheduler scheduler;  // the tables' model entries need one
  std::unique_ptr<TModelManager> model;
  TZebManager commands;
  TZebUnits units;
};

// Never freed: it must outlive the program's thread-local pools, which go first at exit.
TEnvironment& Environment() {
  static TEnvironment& environment = *new TEnvironment;
  return environment;
}

void UseStoredItem(TZebTable& table, const TSLDictionary& item) {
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

void UseCheckedFile(TZebTable& table, const TSLDictionary& file, bool actuator) {
  const std::vector<std::string> device_trees = {"Zeb_T1_V01S02", "Bus_T4_V02S00"};
  if (!actuator) {
    CheckConfigurationFile(file, device_trees);
    return;
  }
  const TRef<TSLObject> stored = DecodeText(kCheckedTable);
  const auto& item = As<TSLDictionary>(stored.Get());
  table.CreateOpen(As<TSLDictionary>(item.GetObjWithName("Info")),
                   As<TSLDictionary>(item.GetObjWithName("Data")));
  TZebDriveData drive;
  drive.MaxPos = 0.1;
  drive.Friction = 10;
  drive.ForceFactor = 0.9;
  drive.MovingMass = 1.2;
  drive.SpeedRef = 2;
  drive.ForceConst = 15;
  drive.PhaseRes = 12;
  drive.MaxCurrent = 3;
  drive.CurrentLimit = 3;
  const TZebChecks checks(table, drive, Environment().units);
  checks.CheckModuleChange(file, device_trees);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TEnvironment& environment = Environment();
  fuzz::FuzzInput input(data, size);
  const uint8_t choice = input.Byte();
  const std::string rest = input.Bytes(size);
  TZebTable table(*environment.model);
  switch (choice % 6) {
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
    default: {
      TRef<TSLObject> value;
      Try([&] { value = DecodeText(rest); });
      if (!Is<TSLDictionary>(value.Get())) break;
      const auto& dictionary = As<TSLDictionary>(value.Get());
      Try([&] {
        if (choice % 6 == 3) {
          UseStoredItem(table, dictionary);
        } else {
          UseCheckedFile(table, dictionary, choice % 6 == 5);
        }
      });
      // A text may make composites that hold each other.
      test::BreakCycles(value.Get());
      break;
    }
  }
  return 0;
}
