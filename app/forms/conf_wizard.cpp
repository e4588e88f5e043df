/*
 * Lets the user choose a controller, an interface and an application from a script block and turns
 * the choice into tree file names and versions. Setup keeps the block and fills the controller
 * list; each change of controller refills the other two lists from that controller's entry. OK
 * runs BuildTreeNames, which looks up the remaining values in the block and stores the results for
 * the getters. Setup must come before the dialog is shown, because the lists and the lookups
 * depend on the block it keeps.
 */
#include "app/forms/conf_wizard.h"

#include <cinttypes>
#include <cstdio>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// Also raised when OK finds that the block lacks a required entry, so the user may see it well
// after Setup has accepted the script.
constexpr char kWrongFileType[] = "Wrong file type!";

// A tree's file name: its name, the controller's part, "_V", version, "S", sub-version, and "_"
// and the beta info when there is one.
std::string TreeFileName(const std::string& name, const std::string& middle,
                         const TConfWizard::TTreeVersion& version, const std::string& beta) {
  // With name "OS", middle "P2", version 3, sub-version 1 and beta "b2" the result is
  // "OSP2_V3S1_b2"; without beta info it is "OSP2_V3S1".
  std::string file = name + middle + "_V" + std::to_string(version.Version) + "S" +
                     std::to_string(version.SubVersion);
  return beta.empty() ? file : file + "_" + beta;
}

// Gives no prefix and no leading zeros: 26 becomes "1A". A negative value appears as its 64-bit
// two's complement, at most 16 digits, which the buffer holds along with the terminator.
std::string UpperHex(int64_t value) {
  char text[20];
  std::snprintf(text, sizeof text, "%" PRIX64, static_cast<uint64_t>(value));
  return text;
}

// What the part's keys say of one tree, each key required.
struct TTreeKeys {
  const char* name;
  const char* version;
  const char* sub_version;
  const char* beta;
};

constexpr TTreeKeys kInterfaceKeys = {"IntfTreeFileName", "IntfTreeVersion", "IntfTreeSubVersion",
                                      "IntfTreeBetaInfo"};
constexpr TTreeKeys kApplicationKeys = {"ApplTreeFileName", "ApplTreeVersion",
                                        "ApplTreeSubVersion", "ApplTreeBetaInfo"};

// The name of the tree that the part of the block describes; its version goes to version.
std::string PartTreeName(const TSLDictionary& part, const TTreeKeys& keys,
                         const std::string& middle, TConfWizard::TTreeVersion& version) {
  // Stored before the name is built, because TreeFileName reads it back in the line below.
  version = {part.GetInteger(keys.version), part.GetInteger(keys.sub_version)};
  return TreeFileName(part.GetString(keys.name), middle, version, part.GetString(keys.beta));
}

}  // namespace

TConfWizard::TConfWizard(TComponent* owner) : TForm(owner) {
  SetName("ConfWizard");
  SetCaption("Create Configuration Offline");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(330, 150);

  // Takes the label and list fields by reference, so one call both creates the controls and sets
  // the members.
  const auto add_row = [this](const char* caption, int top, TLabel*& label, TComboBox*& list) {
    label = new TLabel(this);
    label->SetCaption(caption);
    label->SetBounds(12, top + 3, 88, 17);
    label->SetParent(this);
    list = new TComboBox(this);
    // Permits only entries from the list, no typed text, so a selection can be traced back to the
    // script by index or name.
    list->Style = csDropDownList;
    list->SetBounds(104, top, 214, 23);
    list->SetParent(this);
  };
  add_row("Controller:", 12, Label1, ControllersCbo);
  add_row("Interface:", 44, Label2, InterfaceCbo);
  add_row("Application:", 76, Label3, ApplicationCbo);
  // Only this list needs a handler: the other two depend on it and are read when OK is pressed.
  ControllersCbo->OnChange = [this](TComponent&) { ControllersCboChange(); };

  Button2 = new TButton(this);
  Button2->SetCaption("OK");
  Button2->SetBounds(82, 114, 75, 25);
  Button2->Default = true;
  Button2->SetParent(this);
  // This button gets no ModalResult of its own, since the dialog may close only after the names
  // were built without an error.
  Button2->OnClick = [this](TComponent&) { Button2Click(); };
  // Cancel closes without building: a script the OK cannot use must not keep the wizard open.
  Button1 = new TButton(this);
  Button1->SetCaption("Cancel");
  Button1->SetBounds(173, 114, 75, 25);
  Button1->Cancel = true;
  Button1->ModalResult = mrCancel;
  Button1->SetParent(this);

  ConfWizard = this;
}

TConfWizard::~TConfWizard() {
  // A newer wizard may have installed itself in the meantime; its pointer is left alone.
  if (ConfWizard == this) ConfWizard = nullptr;
}

// The block is a flat sequence in which a value follows its name. The scan moves one element at a
// time, so it does not depend on strict pairs, and it stops before the last element, because a
// name there has no value after it. An empty block gives nullptr.
TSLObject* TConfWizard::FindBlockValue(const TSLArray& block, const std::string& name) {
  for (int32_t i = 0; i + 1 < block.GetCount(); ++i) {
    const TSLObject* element = block.GetObjAtIndex(i);
    if (Is<TSLIdent>(element) && static_cast<const TSLIdent*>(element)->Name() == name) {
      return block.GetObjAtIndex(i + 1);
    }
  }
  return nullptr;
}

void TConfWizard::Setup(TSLArray& init) {
  TSLObject* controllers = FindBlockValue(init, "Controllers");
  // Raised before any member or list changes, so a block without controllers leaves an earlier
  // setup intact.
  if (!controllers) throw Exception(kWrongFileType);
  init_ = TRef<TSLArray>(&init);
  controllers_ = TRef<TSLArray>(&As<TSLArray>(controllers));
  ControllersCbo->Items().Clear();
  InterfaceCbo->Items().Clear();
  ApplicationCbo->Items().Clear();
  for (int32_t i = 0; i < controllers_->GetCount(); ++i) {
    TSLObject* entry = controllers_->GetObjAtIndex(i);
    if (!Is<TSLDictionary>(entry)) continue;
    auto& controller = As<TSLDictionary>(entry);
    if (controller.Exists("TypeSupported") && controller.GetInteger("TypeSupported") == 1) {
      // The dictionary is attached because list and script positions can differ: if only entries 0
      // and 2 are supported, they appear as items 0 and 1. The items hold plain pointers, so
      // controllers_ must keep the array for as long as the list is in use.
      ControllersCbo->Items().AddObject(controller.GetString("Name"), &controller);
    }
  }
  if (ControllersCbo->Items().Count() > 0) {
    ControllersCbo->SetItemIndex(0);
    // Called directly so that the dependent lists match the preselected controller without relying
    // on a change event.
    ControllersCboChange();
  }
}

std::string TConfWizard::GetTreeFileName(int32_t index) const {
  if (index < 0 || index >= GetTreeFileCount()) {
    throw Exception(Format("TConfWizard.GetTreeFileName: index %d out of range", index));
  }
  return tree_files_[static_cast<size_t>(index)];
}

TSLDictionary* TConfWizard::ChosenController() const {
  const int index = ControllersCbo->ItemIndex();
  // The cast relies on Setup, which attaches nothing but dictionaries to this list.
  return index < 0 ? nullptr : static_cast<TSLDictionary*>(ControllersCbo->Items().Objects(index));
}

void TConfWizard::ControllersCboChange() {
  const TSLDictionary* controller = ChosenController();
  const auto fill = [controller](TComboBox& list, const char* key) {
    list.Items().Clear();
    list.SetEnabled(true);
    // A controller without the key gets an empty, disabled list. ChosenPart then finds no
    // selection and that tree is left out.
    if (!controller || !controller->Exists(key)) {
      list.SetEnabled(false);
      return;
    }
    const auto& names = As<TSLArray>(controller->GetObjWithName(key));
    for (int32_t i = 0; i < names.GetCount(); ++i) list.Items().Add(names.GetString(i));
    list.SetItemIndex(list.Items().Count() > 0 ? 0 : -1);
  };
  fill(*InterfaceCbo, "Interfaces");
  fill(*ApplicationCbo, "Applications");
}

void TConfWizard::Button2Click() {
  try {
    BuildTreeNames();
    // Reached only if BuildTreeNames did not raise; otherwise the handler shows the message and
    // the dialog stays open.
    SetModalResult(mrOk);
  } catch (const Exception& e) {
    MessageDlg(e.Message(), mtError, mbOK);
  }
}

const TSLDictionary* TConfWizard::ChosenPart(const TComboBox& list) const {
  if (list.ItemIndex() < 0) return nullptr;
  const std::string& name = list.Items()[list.ItemIndex()];
  const TSLObject* part = FindBlockValue(*init_, name);
  // An entry the block does not describe is treated like "None": its tree is left out and no error
  // is raised.
  if (!part || name == "None") return nullptr;
  return &As<TSLDictionary>(part);
}

// Every name is built before any field changes: a script that fails leaves the last choice.
void TConfWizard::BuildTreeNames() {
  // Starts as zeros, so a tree that is not chosen reports version 0.0 and not that of an earlier
  // choice.
  std::array<TTreeVersion, 4> versions;
  std::vector<std::string> files;
  int64_t release_version = 0;
  int64_t release_sub_version = 0;
  std::string release_build_info;
  std::string controller_name;
  if (const TSLDictionary* controller = ChosenController()) {
    const TSLArray& init = *init_;
    const auto required = [&init](const char* name) -> const TSLObject& {
      const TSLObject* value = FindBlockValue(init, name);
      if (!value) throw Exception(kWrongFileType);
      return *value;
    };
    const auto text = [&](const char* name) { return As<TSLString>(&required(name)).Value(); };
    const auto integer = [&](const char* name) { return As<TSLLongint>(&required(name)).Value(); };
    const std::string ruv_type = controller->GetString("RuvTypeExt");

    // Levels count from 1 and the array from 0: tlOS uses element 0, tlApplication element 3.
    // TreeVersion subtracts the same 1.
    TTreeVersion& os = versions[tlOS - 1];
    os = {integer("OSTreeVersion"), integer("OSTreeSubVersion")};
    files.push_back(TreeFileName(text("OSTreeFileName"), ruv_type, os, text("OSTreeBetaInfo")));

    if (!controller->Exists("SupportedKVNVersions")) throw Exception(kWrongFileType);
    const auto& kvn_versions = As<TSLArray>(controller->GetObjWithName("SupportedKVNVersions"));
    if (kvn_versions.GetCount() == 0) throw Exception(kWrongFileType);
    // Takes the last entry, whatever its size: the list 16, 26 gives "1A". With the power
    // extension "H" the middle part of the name below becomes "S1AH".
    const std::string kvn = UpperHex(kvn_versions.GetInteger(kvn_versions.GetCount() - 1));
    TTreeVersion& mc = versions[tlMotionControl - 1];
    mc = {integer("MCTreeVersion"), integer("MCTreeSubVersion")};
    files.push_back(TreeFileName(text("MCTreeFileName"),
                                 "S" + kvn + controller->GetString("PowerExtension"), mc,
                                 text("MCTreeBetaInfo")));

    // The file list has no gaps, unlike the versions. With an application but no interface, the
    // application's file is at index 2 while its version stays in element 3.
    if (const TSLDictionary* part = ChosenPart(*InterfaceCbo)) {
      files.push_back(PartTreeName(*part, kInterfaceKeys, ruv_type, versions[tlInterface - 1]));
    }
    if (const TSLDictionary* part = ChosenPart(*ApplicationCbo)) {
      files.push_back(
          PartTreeName(*part, kApplicationKeys, ruv_type, versions[tlApplication - 1]));
    }
    if (controller->Exists("Name")) controller_name = controller->GetString("Name");
    // The release entries are optional, so each is looked up before the helpers that would raise;
    // an absent one keeps its zero or empty value.
    if (FindBlockValue(init, "ReleaseVersion")) release_version = integer("ReleaseVersion");
    if (FindBlockValue(init, "ReleaseSubVersion")) {
      release_sub_version = integer("ReleaseSubVersion");
    }
    if (FindBlockValue(init, "ReleaseBuildInfo")) release_build_info = text("ReleaseBuildInfo");
  }
  // Without a controller no tree is named: names of an earlier choice would not fit the zeros.
  tree_files_ = std::move(files);
  versions_ = versions;
  release_version_ = release_version;
  release_sub_version_ = release_sub_version;
  release_build_info_ = std::move(release_build_info);
  controller_name_ = std::move(controller_name);
}

}  // namespace tav
