// The main task's creation of an offline configuration: the firmware script, the wizard's
// choice, the device that loads the trees it names, and its identification parameters.
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/conf_wizard.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/text/format.h"
#include "script/composites/sl_block.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/find_files.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"

namespace tav {

namespace {

constexpr int32_t kReleaseTextUPID = 1060;
constexpr int32_t kReleaseVersionUPID = 52;
constexpr int32_t kReleaseSubVersionUPID = 53;
constexpr int32_t kDeviceTypeUPID = 1020;
constexpr int32_t kDeviceNameUPID = 1000;

// The first UPID of the identification parameters of the tree of a level (1 to 4), and where the
// others lie from there.
int32_t TreeBase(int level) { return 1300 + 40 * (level - 1); }
// Offsets from TreeBase(level). Level 2 begins at 1300 + 40 = 1340, so its version has UPID 1370
// and its tree id 1377. An offset of 40 or more would run into the block of the next level.
enum TTreeOffset : int32_t {
  kFileName = 0, kBaseName = 20, kSubName = 25, kVersion = 30, kSubVersion = 31, kBetaInfo = 32,
  kTreeID = 37,
};

// One value for a parameter: a text, or an integer.
struct TIdentification {
  int32_t upid;
  bool is_text;
  std::string text;
  int64_t number;
};

TIdentification Text(int32_t upid, std::string text) { return {upid, true, std::move(text), 0}; }
TIdentification Number(int32_t upid, int64_t number) { return {upid, false, "", number}; }

// Looks up FileName under ModuleInfo in the module's dictionary; a missing dictionary, section or
// entry gives an empty text, which is then listed like another value.
std::string ModuleFileName(const TModuleItem& module) {
  const TSLDictionary* dictionary = module.ModuleDict();
  if (!dictionary || !dictionary->Exists("ModuleInfo")) return "";
  const auto& info = As<TSLDictionary>(dictionary->GetObjWithName("ModuleInfo"));
  return info.Exists("FileName") ? info.GetString("FileName") : "";
}

// What the created device reports of its trees and release, in the order it is written.
std::vector<TIdentification> Identification(const TModuleService& modules,
                                            const TConfWizard& wizard) {
  std::vector<TIdentification> values;
  for (int level = 1; level <= 4; ++level) {
    for (int32_t i = 0; i < modules.GetModuleCount(); ++i) {
      const TModuleItem& module = modules.GetModule(i);
      // The first module of the level that has a dictionary supplies the level's five values, and
      // the break below ends the search there. A level without such a module adds nothing in this
      // loop.
      if (module.TreeLevel != level || !module.ModuleDict()) continue;
      const int32_t base = TreeBase(level);
      values.push_back(Text(base + kFileName, ModuleFileName(module)));
      values.push_back(Text(base + kBaseName, module.BaseName));
      values.push_back(Text(base + kSubName, module.SubName));
      values.push_back(Text(base + kBetaInfo, module.BetaInfo));
      values.push_back(Number(base + kTreeID, module.TreeID));
      break;
    }
  }
  // The versions come from the wizard's choice rather than from the modules, so they are listed
  // for the four levels even where the loop above found no module.
  for (int level = 1; level <= 4; ++level) {
    const TConfWizard::TTreeVersion& version = wizard.TreeVersion(level);
    values.push_back(Number(TreeBase(level) + kVersion, version.Version));
    values.push_back(Number(TreeBase(level) + kSubVersion, version.SubVersion));
  }
  // Release 4, sub-release 12 and build info "b2" give the text "4.12 b2". The casts make the
  // arguments fit %lld whatever integer type the wizard returns.
  values.push_back(Text(kReleaseTextUPID, Format("%lld.%lld %s",
                                                 static_cast<long long>(wizard.ReleaseVersion()),
                                                 static_cast<long long>(wizard.ReleaseSubVersion()),
                                                 wizard.ReleaseBuildInfo())));
  values.push_back(Number(kReleaseVersionUPID, wizard.ReleaseVersion()));
  values.push_back(Number(kReleaseSubVersionUPID, wizard.ReleaseSubVersion()));
  values.push_back(Text(kDeviceTypeUPID, wizard.ControllerName()));
  values.push_back(Text(kDeviceNameUPID, wizard.ControllerName()));
  return values;
}

// Queues each value's parameter in the client's write batch; a UPID the trees lack, or a value
// its parameter refuses, is logged and the others are written.
void ModifyAll(TParameterService& parameters, const std::vector<TIdentification>& values,
               TServiceClient& client) {
  const TUnitSystem system = CurrentUnitSystem();
  for (const TIdentification& value : values) {
    TParameter* parameter = parameters.GetParameter(value.upid);
    if (!parameter) {
      DebugWarning(Format("TMainForm.FillCreatedOfflineInfo: no parameter with UPID %d",
                          value.upid));
      continue;
    }
    try {
      if (value.is_text) {
        parameter->SetStringValue(value.text);
      } else {
        parameter->SetRawValue(system, value.number);
      }
      parameter->Modify(client);
    } catch (const std::exception& e) {
      DebugError(Format("TMainForm.FillCreatedOfflineInfo: parameter UPID %d: %s", value.upid,
                        e.what()));
    }
  }
}

}  // namespace

// With choose_script the user picks the file, and cancelling gives an empty name, which the caller
// takes as a quiet end. Otherwise the Firmware folder is searched, and finding no script there is
// thrown as an error.
std::string TMainForm::FirmwareScriptFile(bool choose_script) {
  // No separator is added here, so ProgramDir has to end with one.
  const std::string folder = folders_.ProgramDir + "Firmware";
  if (choose_script) {
    OpenDialog->SetFileName("");
    OpenDialog->InitialDir = folder;
    OpenDialog->Filter = "Storage object (*.stx)|*.stx";
    OpenDialog->DefaultExt = "";
    return OpenDialog->Execute() ? OpenDialog->FileName() : "";
  }
  const std::vector<TFoundFile> scripts = FindFiles(folder + "\\*.stx", 0);
  if (scripts.empty()) throw Exception("Firmware script file missing!");
  // By its whole path: the storage manager's search would find a file of that name in
  // "Archives" first.
  return folder + "\\" + scripts.front().name;
}

// Runs inside RunOpenStep with errors shown: a throw below ends in a message box and stReady,
// while the two cancelled dialogs set stReady themselves. The device is created after the last
// question, so cancelling leaves nothing to destroy. Its name comes from device_name_, which must
// be set beforehand, as RequestLogin does.
void TMainForm::CreateDeviceOfflineStep(bool choose_script) {
  RunOpenStep(true, [this, choose_script] {
    const std::string file = FirmwareScriptFile(choose_script);
    if (file.empty()) {
      state_ = stReady;
      return;
    }
    // Holds the stored script while the wizard runs, since script and init point into it.
    const TRef<TSLObject> stored = StorageManager->GetObjectForReading(file)->GetData();
    const auto& script = As<TSLDictionary>(stored.Get());
    if (!script.Exists("FirmwareScriptVer")) {
      throw Exception("Old firmware script version! Create offline function disabled!");
    }
    if (script.GetInteger("FirmwareScriptVer") > 2) {
      throw Exception("Unknown firmware script version! Create offline function disabled!");
    }
    TSLObject* init = script.Exists("Init") ? script.GetObjWithName("Init") : nullptr;
    if (!Is<TSLBlock>(init)) throw Exception("Wrong file type!");
    // FillCreatedOfflineInfo reads the same wizard once the device has started, so its choices
    // must last until then.
    TConfWizard& wizard = *ProgramForms.ConfWizard;
    wizard.Setup(As<TSLBlock>(init));
    if (wizard.ShowModal() != mrOk) {
      state_ = stReady;
      return;
    }
    TDevice& device = CreateDevice("TavrioOffline");
    device.SetDeviceVar("DefaultCommander", "");
    device.SetDeviceVar("UserName", "USER");
    device.ModelItem().SetCaption(device_name_ + " offline");
    // A marker in place of a path: FinishDevice compares ConfigFile with it and fills in the
    // identification parameters instead of importing a file.
    device.SetDeviceVar("ConfigFile", TModuleService::kCreateOffline);
    OpenDevice(device);
    ShowWaitWindow();
  });
}

// The values are written through a turn at the parameter service, offline at once.
void TMainForm::FillCreatedOfflineInfo(TDevice& device) {
  // Errors end in the log, because FinishDevice calls this between its BeginUpdate and EndUpdate
  // and would otherwise not reach the latter.
  try {
    auto* modules = dynamic_cast<TModuleService*>(
        device.HasService("ModuleService") ? &device.GetService("ModuleService") : nullptr);
    auto* parameters = dynamic_cast<TParameterService*>(
        device.HasService("ParameterService") ? &device.GetService("ParameterService") : nullptr);
    if (!modules || !parameters) {
      DebugWarning("TMainForm.FillCreatedOfflineInfo: the device has no module or parameter "
                   "service");
      return;
    }
    // Collected before the turn is asked for and moved into the callback, which then needs neither
    // the wizard nor the modules.
    std::vector<TIdentification> values = Identification(*modules, *ProgramForms.ConfWizard);
    TServiceClient& turn = parameters->Provider().RequestPooled(
        [parameters, values = std::move(values), written = false](TServiceClient& client) mutable {
          // The callback is made for two calls. On the first, written turns from false to true and
          // the batch is prepared, filled and executed; on the next, which OnNotify brings about
          // with Continue, the client is released.
          if (std::exchange(written, true)) {
            client.Release();
            return;
          }
          parameters->PrepareModify(client);
          ModifyAll(*parameters, values, client);
          // Waiting is set up before ExecuteModify: offline the write may finish at once, and its
          // Continue has to meet a client that already waits.
          client.Wait(KxInfinite);
          parameters->ExecuteModify(client);
        });
    turn.OnNotify = [](TDeviceService*, TServiceClient& client) { client.Continue(); };
  } catch (const std::exception& e) {
    DebugError(Format("TMainForm.FillCreatedOfflineInfo: %s", e.what()));
  }
}

}  // namespace tav
