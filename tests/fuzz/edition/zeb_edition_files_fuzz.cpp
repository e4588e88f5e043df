// Fuzz target: any bytes as the edition's four data files (command definitions, languages, vendor
// data, motor types), cut at NUL bytes, loaded through the edition data manager. A file that does
// not load shows its message; every look-up on what loaded answers or raises a program exception.
// A command row offers every definition, lays each out, stores its type into a table and shows
// the table's entry; the about box fills itself from the vendor data.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/units/device_unit.h"
#include "device/model/model_manager.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/zeb_about_form.h"
#include "edition/manager/zeb_manager.h"
#include "edition/table/zeb_table.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_startup.h"
#include "tests/fuzz/try.h"
#include "tests/support/scoped_main_scheduler.h"
#include "ui/application.h"

namespace {

using namespace tav;

using fuzz::Try;

void Check(bool condition) {
  if (!condition) std::abort();
}

void WalkCommands(const TZebManager& manager) {
  for (int32_t i = 0; i < manager.GetCommandCount(); ++i) {
    Try([&] {
      const std::string name = manager.GetCommand(i).GetString("CmdName");
      const int32_t found = manager.IndexOfCommand(name);
      Check(found >= 0 && found <= i);
      const TRef<TSLRecord> record = manager.NewCommandRecord(name);
      if (record) Check(record.Get() != manager.GetCommand(found).GetObjWithName("CmdRec"));
    });
  }
}

void WalkLanguages(const TZebManager& manager) {
  for (int32_t i = 0; i < manager.GetLanguageCount(); ++i) {
    Try([&] {
      const TSLDictionary* found =
          manager.FindLanguage(manager.GetLanguage(i).GetString("LanguageName"));
      Check(found != nullptr);
    });
  }
}

void WalkMotors(const TZebManager& manager) {
  const int32_t count = manager.MotorTypes() ? manager.MotorTypes()->GetCount() : 0;
  for (int32_t type = 0; type <= count + 1; ++type) {
    Try([&] { manager.GetMaxCurrent(type); });
    Try([&] { manager.GetPhaseRes(type); });
    Try([&] { manager.GetForceConst(type); });
  }
}

// The texts a row and the about box take: the first language, or none.
TRef<TSLDictionary> TextsOf(const TZebManager& manager) {
  if (manager.GetLanguageCount() > 0) {
    TRef<TSLDictionary> texts;
    Try([&] { texts = &manager.GetLanguage(0); });
    if (texts) return texts;
  }
  return new TSLDictionary;
}

void LayRowsOut(const TZebManager& manager, TSLDictionary& texts) {
  TModelManager model(nullptr);
  TZebTable table(model);
  std::string one_command(TZebTable::kHeaderImageSize, '\0');
  one_command[20] = 1;  // the command count, a "NOP" placeholder where the definitions have one
  Try([&] { table.LoadFromImage(one_command); });
  TForm window(nullptr);
  auto* row = new TCmdLineView(&window);
  row->SetRowHeight(26);
  row->SetControlHeight(21);
  row->CenterControls();
  for (int32_t i = 0; i < manager.GetCommandCount(); ++i)
    Try([&] { row->AddCommand(manager.GetCommand(i)); });
  row->SetCommandIndex(0);
  const TDeviceUnit unscaled;
  for (int i = 0; i < row->FCmdType->Items().Count(); ++i) {
    row->SelectCommandIndex(i);
    Try([&] { row->ApplyCommandLayout(i % 2 == 0, "mm", "kg", "N"); });
    Try([&] { row->UpdateButtonCaptions(texts); });
    if (table.GetCommandCount() == 0) continue;
    Try([&] { row->StoreCommandType(table); });
    Try([&] { row->ShowEntry(table, unscaled, unscaled, unscaled); });
  }
  std::string value, unit;
  row->GetValueText(value, unit);
  row->GetPayloadText(value, unit);
}

void FillAboutBox(TSLDictionary& texts) {
  TZebAboutForm about(nullptr);
  about.UpdateLanguage(texts);
  Try([&] { about.Show(); });
  about.Hide();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string folder = std::filesystem::temp_directory_path().string() +
                                    "/zeb_edition_files_fuzz_" + std::to_string(getpid()) + "_";
  static TApplication application;
  static test::ScopedMainScheduler scheduler;  // of the table's model
  static const bool started = [] {
    CreateStorageManager();
    SetMessageDlgHandler(
        [](const std::string&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) { return mrOk; });
    return true;
  }();
  Check(started);
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string files[4];
  size_t at = 0;
  for (std::string& file : files) {
    const size_t end = std::min(input.find('\0', at), input.size());
    file = input.substr(std::min(at, input.size()), end - std::min(at, end));
    at = end + 1;
  }
  const char* names[4] = {"cmd.stx", "lang.stx", "vendor.stx", "motor.stx"};
  for (int i = 0; i < 4; ++i) {
    std::ofstream(folder + names[i], std::ios::binary | std::ios::trunc) << files[i];
  }
  TZebManager manager;
  manager.LoadCommands(ProgramPath(folder + names[0]));
  manager.LoadLanguages(ProgramPath(folder + names[1]));
  manager.LoadVendorInfo(ProgramPath(folder + names[2]));
  manager.LoadMotorTypes(ProgramPath(folder + names[3]));
  WalkCommands(manager);
  WalkLanguages(manager);
  WalkMotors(manager);
  ZebManager = &manager;
  const TRef<TSLDictionary> texts = TextsOf(manager);
  LayRowsOut(manager, *texts);
  FillAboutBox(*texts);
  ZebManager = nullptr;
  return 0;
}
