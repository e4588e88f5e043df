/*
 * Saves a drive's configuration to a file and loads it back, in small steps run from the execute
 * control's idle callback. Start selects the mode; each Idle call then advances ExportStep or
 * ImportStep, which hand the data interfaces and the chosen items one at a time to the control.
 * The steps share step_, step_index_, data_items_ and failed_items_, so only one operation can run
 * at once. Finish returns to idle, and the next Idle call resets the steps and invokes OnDone.
 * Failures are collected along the way and decide whether a file is written or an import is
 * reported as done.
 */
#include "data/config/configuration_transfer.h"

#include <algorithm>

#include "comm/server/protocol_values.h"
#include "data/config/configuration_file.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_str_parameter.h"
#include "device/config/data_interface.h"
#include "device/config/data_interface_registry.h"
#include "device/config/imp_warn_form.h"
#include "device/config/mod_check_form.h"
#include "device/devices/device.h"
#include "device/language/language_text.h"
#include "device/language/vendor_data.h"
#include "device/logs/log_window_manager.h"
#include "device/status/status_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/text/format.h"
#include "runtime/temporary_name.h"
#include "runtime/text/md5_digest.h"
#include "script/composites/reachable_composites.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "ui/dialogs/show_warn_form.h"

namespace tav {

namespace {

// Written into each file, and the only version that ReadFile imports.
constexpr int32_t kFormatVersion = 3;
// The two user levels at which PasswordRefused compares a password; the other levels pass without
// one.
constexpr int32_t kUserLevel = 3;
constexpr int32_t kServiceLevel = 7;

// Strips spaces and control characters from the end. The cast keeps bytes from 0x80 up from
// counting as negative and being stripped too.
std::string TrimRight(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  return text;
}

// The name in the item's own "Info", by which the registry finds the interface for it.
std::string TypeOf(const TSLObject* item) {
  return As<TSLDictionary>(As<TSLDictionary>(item).GetObjWithName("Info")).GetString("Type");
}

// What a configuration file notes of the drive it was saved from, in the user's words.
struct TIdentification {
  int32_t upid;
  const char* what;
};
constexpr TIdentification kIdentification[] = {
    {1020, "device type"},        {8, "controller type"},
    {1, "controller version"},    {1070, "operating system"},
    {1300, "operating-system tree"}, {1120, "motion control"},
    {1340, "motion-control tree"}, {1180, "interface"},
    {1380, "interface tree"},     {1240, "application"},
    {1420, "application tree"}};

std::string TreeLines(const std::vector<std::string>& trees) {
  std::string text;
  for (const std::string& tree : trees) text += "   " + tree + "\r";
  return text;
}

}  // namespace

TConfigurationTransfer::TConfigurationTransfer(TConfigurationHost& host,
                                               TDataInterfaceRegistry& registry)
    : host_(host), registry_(registry), control_(this) {
  // The control calls back into this object for as long as it runs: idle time drives the
  // operation, while log lines and failures reported by an interface end up here.
  control_.OnIdle = [this](TExecuteControl&) { Idle(); };
  control_.OnLog = [this](const std::string& text) {
    DebugInfo(text);
    if (LogWindowManager) LogWindowManager->AddLine(log_window_, text);
  };
  control_.OnStepFailed = [this](const std::string& reason) { StepFailed(reason, true); };
}

TConfigurationTransfer::~TConfigurationTransfer() {
  ReleaseFile();
  if (LogWindowManager) LogWindowManager->CloseWindow(log_window_);
}

// Tells the user as well, so a caller has only to return when this yields true.
bool TConfigurationTransfer::RefusedWhenBusy() const {
  if (!Busy()) return false;
  AskMessageDlg("A configuration is being saved or loaded. Please wait until it has ended.",
                mtInformation, mbOK);
  return true;
}

// Relies on step_ and step_index_ being 0, which Idle sees to after each operation. A call during
// a running operation is ignored.
void TConfigurationTransfer::Start(TMode mode, bool all) {
  if (Busy()) return;
  control_.Continue(this);
  all_ = all;
  mode_ = mode;
}

void TConfigurationTransfer::Idle() {
  if (mode_ == cmExport) return ExportStep();
  if (mode_ == cmImport) return ImportStep();
  // The callback is moved out, the steps are reset and the control is put to wait before the call,
  // so that the callback may set a new OnDone and start the next operation. Waiting after the call
  // would halt that one.
  TDone done = std::move(OnDone);
  OnDone = nullptr;
  step_ = 0;
  step_index_ = 0;
  control_.Wait(this);
  if (done) done(*this);
}

void TConfigurationTransfer::OpenLog(const std::string& caption) {
  if (!LogWindowManager) return;
  log_window_ = &LogWindowManager->OpenWindow(caption, [](TLogWindow& window) { window.Close(); });
}

// The steps are: 0 opens the log, 1 begins each interface, 2 chooses the items and checks file and
// drive, 3 reads the items, 4 writes the file, 5 ends each interface. Steps 1, 3 and 5 repeat, one
// interface or item per call, until none is left. A refusal in step 2 goes straight to 5, so that
// interfaces that were begun are also ended.
void TConfigurationTransfer::ExportStep() {
  switch (step_) {
    case 0:
      failed_items_.clear();
      OpenLog("Save");
      step_ = 1;
      break;
    case 1:
      if (!HandToNextInterface(dsBegin)) step_ = 2;
      break;
    case 2:
      step_ = 5;  // a step that raises is not run again
      if (ChooseExportItems() && CanExport()) step_ = 3;
      break;
    case 3:
      if (!HandToNextItem(dsExport)) step_ = 4;
      break;
    case 4:
      step_ = 5;
      WriteFile();
      break;
    default:
      if (!HandToNextInterface(dsEnd)) Finish();
  }
}

// The steps are: 0 opens the log, 1 begins each interface, 2 reads the file and lets the user
// choose, 3 checks the items, 4 writes them to the drive, 5 ends each interface; 6 is a detour
// from 2 to 3 while the drive stops. An aborted or declined import leaves data_items_ empty, so 3
// and 4 pass at once and 5 still runs.
void TConfigurationTransfer::ImportStep() {
  switch (step_) {
    case 0:
      failed_items_.clear();
      OpenLog("Load");
      step_ = 1;
      break;
    case 1:
      if (!HandToNextInterface(dsBegin)) step_ = 2;
      break;
    case 2:
      // Set before the file is read, so that an exception does not lead to a second reading.
      step_ = 3;
      if (ImpWarnForm) ImpWarnForm->ClearWarnings();
      ReadFile();
      // The user has already agreed in TakeItems. The drive is stopped only now, after the whole
      // selection is made, and step 6 waits for it.
      if (stop_drive_) {
        dynamic_cast<TStatusService&>(host_.Device().GetService("StatusService")).StopFirmware();
        step_ = 6;
      }
      break;
    case 3:
      if (!HandToNextItem(dsCheck)) step_ = 4;
      break;
    // Reached only when every item has been through its check, so no item is written before the
    // last one is checked.
    case 4:
      if (!HandToNextItem(dsImport)) step_ = 5;
      break;
    case 5:
      if (!HandToNextInterface(dsEnd)) {
        // The file and the log window are released before any result dialog opens.
        Finish();
        ShowImportResult();
      }
      break;
    default:
      // Asked anew at each idle call until the firmware no longer runs; no item is checked or
      // written before that.
      if (!dynamic_cast<TStatusService&>(host_.Device().GetService("StatusService"))
               .FirmwareRunning())
        step_ = 3;
  }
}

// OnDone is not called here but by the next Idle call, which finds the mode idle.
void TConfigurationTransfer::Finish() {
  mode_ = cmIdle;
  ReleaseFile();
  if (LogWindowManager) LogWindowManager->CloseWindow(log_window_);
  log_window_ = nullptr;
  host_.NotifyCurrentClient();
}

// Hands over one interface per call and returns false once all have had their turn, resetting the
// index for the next pass. With two interfaces the calls yield true, true, false. HandToNextItem
// uses the same index, so one pass must run to its end before another begins.
bool TConfigurationTransfer::HandToNextInterface(int32_t step_type) {
  const auto& interfaces = registry_.Interfaces();
  if (step_index_ >= static_cast<int32_t>(interfaces.size())) {
    step_index_ = 0;
    return false;
  }
  HandOver(*interfaces[static_cast<size_t>(step_index_++)], nullptr, step_type);
  return true;
}

bool TConfigurationTransfer::HandToNextItem(int32_t step_type) {
  if (step_index_ >= static_cast<int32_t>(data_items_.size())) {
    step_index_ = 0;
    return false;
  }
  // The index moves on before the item is handled, so an item that raises is passed over and not
  // tried again.
  TDataItem& item = *data_items_[static_cast<size_t>(step_index_++)];
  try {
    const std::string type = item.GetType();
    if (TDataInterface* data_interface = registry_.FindDataInterface(type)) {
      HandOver(*data_interface, &item, step_type);
    } else {
      // Still returns true: an item without an interface is skipped and the pass goes on.
      DebugWarning(Format("no data interface found for type with name '%s'", type));
    }
  } catch (const Exception& e) {
    DebugWarning(e.Message());
  }
  return true;
}

// A step that raises ends as one that failed, and the operation goes on. An export item that
// could not be read keeps the file from being written; an import item that did not reach the drive
// keeps the import from being reported as done.
void TConfigurationTransfer::HandOver(TDataInterface& data_interface, TDataItem* item,
                                      int32_t step_type) {
  // The step type, the item and the interface must be in place before Execute, since the interface
  // reads them from the control and StepFailed takes its names from them. The item is null for the
  // begin and end steps.
  control_.StepType = step_type;
  control_.Item = item;
  data_interface.Control = &control_;
  handed_ = &data_interface;
  control_.OnExecute = [this, &data_interface](TExecuteControl& control) {
    try {
      data_interface.Execute(control);
    } catch (const EItemNotWritten& e) {
      control.Repeat = false;
      StepFailed(e.Message(), true, e.Items());
    } catch (const Exception& e) {
      control.Repeat = false;
      StepFailed(e.Message(), control.StepType == dsExport);
    }
  };
  try {
    control_.Execute(this);
  } catch (const Exception& e) {
    DebugWarning(e.Message());
  }
}

// Logs the failure and, if an item failed, notes it for the final message. The names given come
// first, then that of the current item, and without either the interface's name stands alone.
// Interface "Tables", item "A" and reason "timeout" give "Tables 'A': timeout".
void TConfigurationTransfer::StepFailed(const std::string& reason, bool item_failed,
                                        const std::vector<std::string>& items) {
  const std::string name = handed_ ? handed_->Name : std::string();
  DebugWarning(Format("%s: %s", name, reason));
  control_.WriteLog(Format("%s: %s", name, reason));
  if (!item_failed) return;
  std::vector<std::string> named = items;
  if (named.empty() && control_.Item) {
    try {
      named.push_back(control_.Item->GetName());
    } catch (const Exception&) {
      // an item without a name is named by its kind alone
    }
  }
  if (named.empty()) failed_items_.push_back(name + ": " + reason);
  for (const std::string& item : named)
    failed_items_.push_back(Format("%s '%s': %s", name, item, reason));
}

TParameterService& TConfigurationTransfer::Parameters() const {
  return dynamic_cast<TParameterService&>(host_.Device().GetService("ParameterService"));
}

std::string TConfigurationTransfer::UpdateHint() const {
  const std::string program = VendorData ? VendorData->GetProductInfo("ProgramName") : "";
  const std::string home = VendorData ? VendorData->GetCompanyInfo("HomePage") : "";
  return "Please update " + program + " from " + home + ".";
}

// ---- Export ---------------------------------------------------------------------------------

// Before anything is read from the drive: the file can be made, and the drive names what the
// file notes of it.
bool TConfigurationTransfer::CanExport() {
  try {
    // Tested before the items are read, so that a long export does not end at a path that cannot
    // be written. The file information is kept in file_info_ for WriteFile.
    CheckWritable(LinuxPath(ConfigFileName));
    file_info_ = FileInfo();
    return true;
  } catch (const Exception& e) {
    const std::string text =
        Format("The configuration was not saved to '%s': %s.", ConfigFileName, e.Message());
    DebugError(text);
    AskMessageDlg(text, mtError, mbOK);
    return false;
  }
}

// Fills data_items_ with the items to save and returns false if the user cancels or an interface
// refuses. The dialog is prepared in both cases, but shown only when not everything is to be
// saved.
bool TConfigurationTransfer::ChooseExportItems() {
  data_items_.clear();
  export_names_ = registry_.Interfaces();
  std::unique_ptr<TModCheckForm> own_form;
  TModCheckForm* form = ModCheckForm;
  // Without a shared form a temporary one is made, which lives until this function returns.
  if (!form) form = (own_form = std::make_unique<TModCheckForm>(nullptr)).get();
  form->InitExport(export_names_, host_.Device().DeviceType());
  if (!all_ && form->ShowModal() != mrOk) return false;
  // Every interface agrees to its items before any is saved: a refusal exports nothing.
  TDevice& device = host_.Device();
  const auto* status = device.HasService("StatusService")
                           ? dynamic_cast<TStatusService*>(&device.GetService("StatusService"))
                           : nullptr;
  // A device without a status service counts as offline.
  const bool online = status && status->DeviceOnline();
  // chosen[i] holds the item indexes of export_names_[i]; the second loop depends on this pairing.
  std::vector<std::vector<int32_t>> chosen;
  for (const TDataInterface* data_interface : export_names_) {
    std::vector<int32_t>& indexes = chosen.emplace_back();
    for (int32_t index = 0; index < data_interface->GetItemCount(); ++index) {
      if (all_ || data_interface->IsItemSelected(index)) indexes.push_back(index);
    }
    const std::string refusal = data_interface->ExportRefusal(indexes, online);
    if (!refusal.empty()) {
      AskMessageDlg(refusal, mtError, mbOK);
      return false;
    }
  }
  for (size_t i = 0; i < export_names_.size(); ++i) {
    for (int32_t index : chosen[i]) {
      auto item = std::make_unique<TDataItem>();
      item->InitDictionary();
      export_names_[i]->GetItem(index, *item);
      data_items_.push_back(std::move(item));
    }
  }
  return true;
}

TRef<TSLDictionary> TConfigurationTransfer::FileInfo() const {
  TParameterService& parameters = Parameters();
  // All missing values are collected first, so that one message names them together instead of one
  // per attempt.
  std::vector<std::string> missing;
  for (const auto& [upid, what] : kIdentification) {
    const TParameter* found = parameters.GetParameter(upid);
    if (!found || !found->IsValid()) missing.push_back(Format("%s (parameter %d)", what, upid));
  }
  if (!missing.empty()) {
    std::string named = missing[0];
    for (size_t i = 1; i < missing.size(); ++i) {
      // Joins the names with commas and a final "and": three missing values read "a, b and c".
      named += (i + 1 == missing.size() ? " and " : ", ") + missing[i];
    }
    throw Exception("the drive does not name its " + named);
  }
  const auto node = [&](int32_t upid) -> const TParameter& {
    const TParameter* found = parameters.GetParameter(upid);
    if (!found) throw Exception(Format("parameter %d not found", upid));
    if (!found->IsValid()) throw Exception(Format("parameter %d has no valid value", upid));
    return *found;
  };
  // The drive's passwords and release: empty without the parameter.
  const auto optional_text = [&](int32_t upid) {
    // Only an absent parameter gives empty text; one that is present without a valid value raises
    // through node.
    return parameters.GetParameter(upid) ? node(upid).GetStringValue() : std::string();
  };
  const TRef<TSLDictionary> info = MakeRef<TSLDictionary>();
  info->SetString("Type", "Tavrio configuration");
  info->SetInteger("Version", kFormatVersion);
  const TRef<TSLArray> trees = MakeRef<TSLArray>();
  for (const TModuleTree& module : host_.ModuleTrees()) {
    const TRef<TSLDictionary> tree = MakeRef<TSLDictionary>();
    tree->SetInteger("TreeLevel", module.TreeLevel);
    tree->SetString("TreeName", module.TreeName);
    trees->InsObjAtIndex(trees->GetCount(), tree.Get());
  }
  info->SetObjWithName("Trees", trees.Get());
  info->SetString("DeviceType", node(1020).GetStringValue());
  // The edition's table drives name their controller type with a text.
  const TParameter& controller_type = node(8);
  if (dynamic_cast<const TGenericStrParameter*>(&controller_type)) {
    info->SetString("ControllerType", controller_type.GetStringValue());
  } else {
    info->SetInteger("ControllerType", controller_type.GetRawValue());
  }
  info->SetInteger("ControllerVersion", node(1).GetRawValue());
  const TRef<TSLDictionary> software = MakeRef<TSLDictionary>();
  // Each row pairs a key in "Software" with the parameters for the software's name and for its
  // parameter tree.
  for (const auto& [name, software_upid, tree_upid] :
       std::vector<std::tuple<const char*, int32_t, int32_t>>{{"OS_Info", 1070, 1300},
                                                              {"MC_Info", 1120, 1340},
                                                              {"INTF_Info", 1180, 1380},
                                                              {"APP_Info", 1240, 1420}}) {
    const TRef<TSLDictionary> part = MakeRef<TSLDictionary>();
    part->SetString("SoftwareName", node(software_upid).GetStringValue());
    part->SetString("TreeName", node(tree_upid).GetStringValue());
    software->SetObjWithName(name, part.Get());
  }
  info->SetObjWithName("Software", software.Get());
  // PasswordRefused compares these two with the drive's values on import; an empty one asks for no
  // password.
  info->SetString("L1PW", optional_text(3264));
  info->SetString("L2PW", optional_text(3269));
  info->SetString("FirmwareRelease", TrimRight(optional_text(1060)));
  return info;
}

// Nothing is written when an item could not be read or the file cannot be made: a file that
// existed stays as it was. A file without an item would import as a whole backup of the drive.
void TConfigurationTransfer::WriteFile() {
  if (!failed_items_.empty()) {
    std::string text = Format(
        "The configuration was not saved to '%s': these items could not be read:",
        ConfigFileName);
    for (const std::string& item : failed_items_) text += "\r   " + item;
    DebugError(text);
    AskMessageDlg(text, mtError, mbOK);
    return;
  }
  try {
    const TRef<TSLDictionary> root = MakeRef<TSLDictionary>();
    root->SetObjWithName("Info", file_info_.Get());
    const TRef<TSLArray> items = MakeRef<TSLArray>();
    for (const auto& item : data_items_)
      items->InsObjAtIndex(items->GetCount(), item->Dictionary());
    root->SetObjWithName("Items", items.Get());
    // The storage object is created only after the whole tree is built, so an error while building
    // it leaves the target untouched.
    const TRef<TSLStorageObject> target = CurrentStorageManager().CreateObject(ConfigFileName);
    target->SetData(root.Get());
    target->Write();
  } catch (const Exception& e) {
    const std::string text = Format("couldn't save file '%s' (%s)", ConfigFileName, e.Message());
    DebugError(text);
    AskMessageDlg(text, mtError, mbOK);
  }
}

// ---- Import ---------------------------------------------------------------------------------

void TConfigurationTransfer::ReadFile() {
  // The import counts as aborted from the start, and only TakeItems clears this. Each early
  // return, a declined dialog among them, thus leaves a correct result.
  aborted_ = true;
  import_failure_ = "the import was declined";  // unless an abort names its reason
  stop_drive_ = false;
  data_items_.clear();
  failed_items_.clear();
  ReleaseFile();
  if (!CurrentStorageManager().ObjectExists(ConfigFileName)) {
    return AbortImport(Format("Importing aborted: '%s' (File not found!)", ConfigFileName));
  }
  try {
    file_ = ReadConfigurationFile(ConfigFileName);
  } catch (const Exception& e) {
    return AbortImport(e.Message());  // names the file and why it is no configuration
  }
  try {
    // The file is checked against the drive's own values, which a lost drive does not give.
    Parameters().CheckNotLost();
    const auto& root = As<TSLDictionary>(file_.Get());
    const auto& info = As<TSLDictionary>(root.GetObjWithName("Info"));
    const TParameter* release = Parameters().GetParameter(1060);
    // A drive without this parameter gives an empty release, which matters only for the warning
    // text in CheckTrees.
    const std::string device_release = release ? TrimRight(release->GetStringValue()) : "";
    const std::string file_release =
        info.Exists("FirmwareRelease") ? info.GetString("FirmwareRelease") : "";
    const int64_t version = info.GetInteger("Version");
    // Only version 3 is read. Version 4 is refused with a hint to update if the file names its
    // release and with a plain message if not; version 2 is refused as old.
    if (version == kFormatVersion) {
      ReadVersion3(info, root, file_release, device_release);
    } else if (version > kFormatVersion && !file_release.empty()) {
      AbortImport("Import aborted!\rThis configuration was set up with the software version: " +
                  file_release + " and cannot be imported.\r" + UpdateHint());
    } else if (version > kFormatVersion) {
      AbortImport("Import aborted!\rUnknown configuration format version!");
    } else {
      AbortImport("Import aborted!\rOld configuration format version!");
    }
  } catch (const Exception& e) {
    AbortImport(Format("Importing aborted: '%s' (%s)", ConfigFileName, e.Message()));
  }
}

// Emptying the items is what keeps the following import steps from writing anything; the text
// stays in import_failure_ after the dialog.
void TConfigurationTransfer::AbortImport(const std::string& text) {
  data_items_.clear();
  aborted_ = true;
  import_failure_ = text;
  DebugError(text);
  AskMessageDlg(text, mtError, mbOK);
}

// Level 3 is checked against "L1PW" and level 7 against "L2PW". At another level, or when the
// file's entry is missing or empty, nothing is refused. Otherwise the digests of the file's and
// the drive's password must be equal.
bool TConfigurationTransfer::PasswordRefused(const TSLDictionary& info) const {
  const int32_t level = host_.Device().GetUserLevel();
  const char* key = level == kUserLevel ? "L1PW" : level == kServiceLevel ? "L2PW" : nullptr;
  if (!key || !info.Exists(key) || info.GetString(key).empty()) return false;
  // Read only now, so that imports that need no password never depend on it.
  const int32_t upid = level == kUserLevel ? 3264 : 3269;
  const TParameter* password = Parameters().GetParameter(upid);
  if (!password) throw Exception(Format("parameter %d not found", upid));
  if (!password->IsValid()) throw Exception(Format("parameter %d has no valid value", upid));
  return !DigestsEqual(DigestOfString(info.GetString(key)),
                       DigestOfString(password->GetStringValue()));
}

// Narrows the file's items in three passes: those the device can take, those with a compatible
// parameter tree, and those the user picks. Each return before TakeItems leaves the import aborted
// with no items.
void TConfigurationTransfer::ReadVersion3(const TSLDictionary& info, const TSLDictionary& root,
                                          const std::string& file_release,
                                          const std::string& device_release) {
  if (PasswordRefused(info)) {
    AbortImport(
        "Import aborted!\rThe configuration is protected by password, please log in as \"Guest\" "
        "to import it!");
    return;
  }
  // The file's items, of which those not taken leave this list only.
  const auto& stored = As<TSLArray>(root.GetObjWithName("Items"));
  const TRef<TSLArray> items = MakeRef<TSLArray>();
  items->SetCapacity(stored.GetCount());
  for (int32_t i = 0; i < stored.GetCount(); ++i) items->Add(stored.GetObjAtIndex(i));
  source_trees_.clear();
  compatible_trees_.clear();
  const TDevice& device = host_.Device();
  // Runs backwards because a deletion shifts the items behind it: removing index 1 of three moves
  // the last one to 1, which has already been visited.
  for (int32_t i = items->GetCount(); i-- > 0;) {
    const TDataInterface* data_interface =
        registry_.FindDataInterface(TypeOf(items->GetObjAtIndex(i)));
    bool taken = data_interface != nullptr;
    // An online drive needs the interface's online flag and a sufficient user level, an offline
    // device only the offline flag. For other device types a known interface is enough.
    if (taken && device.DeviceType() == dtOnline) {
      taken = (data_interface->ImportFlags & TDataInterface::kOnline) &&
              device.GetUserLevel() >= data_interface->MinImportLevel;
    } else if (taken && device.DeviceType() == dtOffline) {
      taken = (data_interface->ImportFlags & TDataInterface::kOffline) != 0;
    }
    if (!taken) items->DelObjAtIndex(i);
  }
  std::vector<std::string> item_trees;  // of each item, empty but for parameters
  for (int32_t i = 0; i < items->GetCount(); ++i) {
    std::string tree;
    if (TypeOf(items->GetObjAtIndex(i)) == "Parameters") {
      const auto& item = As<TSLDictionary>(items->GetObjAtIndex(i));
      tree = As<TSLDictionary>(item.GetObjWithName("ParameterTreeData")).GetString("TreeName");
      // Each tree is listed once, however many items belong to it. Items with an empty name are
      // not listed, and so fall out in the filter after CheckTrees.
      if (!tree.empty() &&
          std::find(source_trees_.begin(), source_trees_.end(), tree) == source_trees_.end())
        source_trees_.push_back(tree);
    }
    item_trees.push_back(tree);
  }
  if (!CheckTrees(file_release, device_release)) return;
  // Backwards again, here also to keep item_trees in step: deleting item i leaves the indexes
  // below it unchanged.
  for (int32_t i = items->GetCount(); i-- > 0;) {
    if (TypeOf(items->GetObjAtIndex(i)) == "Parameters" &&
        std::find(compatible_trees_.begin(), compatible_trees_.end(),
                  item_trees[static_cast<size_t>(i)]) == compatible_trees_.end())
      items->DelObjAtIndex(i);
  }
  if (!all_) {
    std::unique_ptr<TModCheckForm> own_form;
    TModCheckForm* form = ModCheckForm;
    if (!form) form = (own_form = std::make_unique<TModCheckForm>(nullptr)).get();
    form->InitImport(*items);
    if (form->ShowModal() != mrOk) return;
  }
  TakeItems(*items);
}

// Fills compatible_trees_ and returns whether to go on. It asks nothing when there are no
// parameter items, or when each tree fits and none raised the firmware warning.
bool TConfigurationTransfer::CheckTrees(const std::string& file_release,
                                        const std::string& device_release) {
  if (source_trees_.empty()) return true;
  const std::vector<TModuleTree> modules = host_.ModuleTrees();
  bool newer = false;
  for (const std::string& source : source_trees_) {
    for (const TModuleTree& module : modules) {
      bool older = false;
      if (!IsFirmwareCompatible(source, module.TreeName, older)) continue;
      compatible_trees_.push_back(source);
      newer = newer || older;
      // The first module that fits decides, so a source tree enters the compatible list only once.
      break;
    }
  }
  if (newer) {
    const std::string key = host_.Device().DeviceType() == dtOnline
                                ? "ImportWarningNewerFirmwareOnline"
                                : "ImportWarningNewerFirmwareOffline";
    const std::string question = FormattedLanguageText(key, {file_release, device_release});
    if (AskMessageDlg(question, mtWarning, mbYesNo) != mrYes) return false;
  }
  // After the firmware warning was accepted, the tree lists are still shown for confirmation, even
  // if each tree fits.
  if (compatible_trees_.size() == source_trees_.size() && !newer) return true;
  std::string text =
      "This configuration was set up with the software version: " + file_release + "!\r\r";
  if (compatible_trees_.empty()) {
    text +=
        "The parameter trees in the source system are not compatible with those in the destination "
        "system!\rThis configuration cannot be imported!\r" +
        UpdateHint() + "\r\r";
  } else if (compatible_trees_.size() != source_trees_.size()) {
    text +=
        "The parameter trees in the source system are not all compatible with those in the "
        "destination system!\rOnly the compatible parameter trees can be imported! Continue?\r\r";
  }
  std::vector<std::string> destination;
  for (const TModuleTree& module : modules) destination.push_back(module.TreeName);
  text += "Source system parameter trees: \r" + TreeLines(source_trees_) +
          "\rDestination system parameter trees: \r" + TreeLines(destination) +
          "\rCompatible parameter trees: \r" + TreeLines(compatible_trees_);
  return AskMessageDlg(text, mtConfirmation, mbOKCancel) == mrOk;
}

// Declining to stop the drive takes no item at all: nothing is written.
void TConfigurationTransfer::TakeItems(TSLArray& items) {
  // Collected in a local list, so that a return or an exception midway leaves data_items_ empty.
  std::vector<std::unique_ptr<TDataItem>> taken;
  for (int32_t i = 0; i < items.GetCount(); ++i) {
    // The flag makes the question appear once, at the first parameter item. Agreeing only records
    // the wish; ImportStep stops the drive.
    if (TypeOf(items.GetObjAtIndex(i)) == "Parameters" && !stop_drive_ &&
        host_.Device().DeviceType() == dtOnline &&
        dynamic_cast<TStatusService&>(host_.Device().GetService("StatusService"))
            .FirmwareRunning()) {
      if (AskMessageDlg(LanguageText("StopBeforeDownload"), mtWarning, mbYes | mbCancel) !=
          mrYes)
        return;
      stop_drive_ = true;
    }
    auto item = std::make_unique<TDataItem>();
    item->SetDictionary(&As<TSLDictionary>(items.GetObjAtIndex(i)));
    taken.push_back(std::move(item));
  }
  // From here on the import counts as accepted.
  data_items_ = std::move(taken);
  aborted_ = false;
  import_failure_.clear();
}

// A damaged file may hold values that hold each other: they are freed only once emptied. What
// an item took from the file (a table's commands) stays as the item keeps it.
void TConfigurationTransfer::ReleaseFile() {
  if (file_) LetGo(file_);
}

// Items not written are no success with warnings: the user learns which, and why.
void TConfigurationTransfer::ShowImportResult() {
  if (ImpWarnForm) {
    // The log is saved even for an aborted import; only the messages below are left out then, as
    // the user has already seen the reason.
    ImpWarnForm->FileName = ConfigFileName;
    ImpWarnForm->SaveLog(false);
  }
  if (aborted_) return;
  if (!failed_items_.empty()) return ShowUnwrittenItems();
  if (!ImpWarnForm) return;
  if (ImpWarnForm->GetWarningCount() == 0) {
    AskMessageDlg(LanguageText("ImportSuccessfully"), mtInformation, mbOK);
    return;
  }
  std::unique_ptr<TShowWarnForm> own_form;
  TShowWarnForm* box = ShowWarnForm;
  if (!box) box = (own_form = std::make_unique<TShowWarnForm>(nullptr)).get();
  std::string log_name = ImpWarnForm->FileName;
  // Keeps the part after the last slash or backslash. Without either, find_last_of gives npos,
  // which wraps to 0 when 1 is added, so the whole name remains.
  log_name = log_name.substr(log_name.find_last_of("\\/") + 1);
  box->MsgLabel->SetCaption(FormattedLanguageText("ImportSuccessfullyWithWarnings", {log_name}));
  box->ShowBtn->SetCaption(LanguageText("ShowLogFile"));
  // The warnings open only if the user confirms this box.
  if (box->ShowModal() != mrOk) return;
  ImpWarnForm->Show();
  ImpWarnForm->ShowWarnings();
}

void TConfigurationTransfer::ShowUnwrittenItems() {
  // Kept in the member as well as shown, so the reason outlasts the dialog and can still be read
  // when OnDone runs.
  import_failure_ = "these items could not be written:";
  for (const std::string& item : failed_items_) import_failure_ += "\r   " + item;
  std::string text =
      Format("The configuration '%s' was not fully imported: ", ConfigFileName) + import_failure_;
  if (ImpWarnForm && ImpWarnForm->GetWarningCount() > 0) {
    const std::string& log = ImpWarnForm->FileName;
    text += "\rThe differences of the items written to this controller are in the log file " +
            log.substr(log.find_last_of("\\/") + 1) + ".";
  }
  DebugError(text);
  AskMessageDlg(text, mtError, mbOK);
}

}  // namespace tav
