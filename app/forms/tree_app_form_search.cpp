// The Search and Manuals menus of the device tree window: a parameter or variable of the current
// device found by UPID or caption and shown in its tool, the PDF documents of the program's
// "DOC" folder and the home page.
#include <functional>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "data/display/display_modes.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/language/program_languages.h"
#include "device/model/program_images.h"
#include "script/paths/file_attributes.h"
#include "script/paths/file_name_part.h"
#include "script/paths/find_files.h"
#include "script/paths/program_path.h"
#include "tools/search/search_next_form.h"
#include "tools/search/search_par_form.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/dialogs/shell_links.h"

namespace tav {

namespace {

// This is 0x55 without the bit 0x40. A variable readable through 0x40 alone is therefore passed
// over by the UPID search but can still be found by its caption.
constexpr uint8_t kNoGuestRead = 0x15;  // the read bits of the variables' UPID test
constexpr uint8_t kReadBits = 0x55;

// What a search of one kind came to.
enum TSearchEnd { seNone, seTaken, seCancelled };

// A parameter that is not relevant counts as readable only while the relevance filter is
// "Disabled"; the user's mask must allow reading in either case.
bool Readable(const TParameter* parameter, uint8_t mask) {
  return parameter && (parameter->IsRelevant() || DisplayModes.RelParFilterMode == "Disabled") &&
         parameter->CanRead(mask);
}

// Variable and section must each share a bit with the mask, though not the same one: with mask
// 0x05, a variable of 0x01 in a section of 0x04 passes.
bool Readable(const TVarItem* variable, uint8_t mask) {
  return variable && (variable->Permission() & mask) != 0 &&
         (variable->Section().Permission() & mask) != 0;
}

// A radio child shows the UPID of the radio directory it belongs to.
int32_t ShownUPID(const TParameter& parameter) {
  if (dynamic_cast<const TGenericRadioChildParameter*>(&parameter) && parameter.Parent()) {
    return parameter.Parent()->DeviceUPID();
  }
  return parameter.DeviceUPID();
}

// Falls back to ProgramFolder() while the main form does not exist.
std::string ProgramDir() { return MainForm ? MainForm->Folders().ProgramDir : ProgramFolder(); }

std::string DocumentFolder() { return ProgramDir() + "DOC\\" + ProgramLanguages.InfoSysLanguage; }

std::vector<TFoundFile> SubFolders(const std::string& folder) {
  std::vector<TFoundFile> folders;
  for (TFoundFile& entry : FindFiles(folder + "*", faDirectory)) {
    // The attribute is tested again so that only directories get through. Dropping names with a
    // leading dot also removes "." and "..", which would send the recursive callers round without
    // end.
    if ((entry.attributes & faDirectory) != 0 && !entry.name.starts_with('.')) {
      folders.push_back(std::move(entry));
    }
  }
  return folders;
}

// The first file of that name in the folder or, depth first, in its subfolders; "" when none.
std::string FindDocument(const std::string& folder, const std::string& name) {
  // The folder must end with a backslash, as the name is appended directly. A file here wins over
  // one of the same name further down.
  if (FileExists(folder + name)) return folder + name;
  for (const TFoundFile& sub : SubFolders(folder)) {
    std::string found = FindDocument(folder + sub.name + "\\", name);
    if (!found.empty()) return found;
  }
  return "";
}

// The entry of that caption under menu, made at the end when there is none.
TMenuItem& SubMenu(TMenuItem& menu, const std::string& caption) {
  // Reusing an entry lets folders with a common parent share one submenu instead of repeating it.
  for (int i = 0; i < menu.Count(); ++i) {
    if (menu.Items(i)->Caption() == caption) return *menu.Items(i);
  }
  auto* item = new TMenuItem(&menu);
  item->SetCaption(caption);
  return *item;
}

}  // namespace

// Asks for a UPID or caption in the search dialog, then looks among the parameters first and the
// variables second. The flag by_upid only preselects the kind of search; the dialog's state after
// OK decides.
void TTreeAppForm::FindParameter(bool by_upid) {
  const TDevice* device = CurrentDevice();
  auto* parameters = dynamic_cast<TParameterService*>(Service("ParameterService"));
  auto* variables = dynamic_cast<TVariableService*>(Service("VariableService"));
  // One of the two services is enough to go on, so each later use has to check its own pointer.
  if (!device || (!parameters && !variables)) return;
  const uint8_t mask = ParameterUserMask(UserLevel());
  TSearchParForm& search = *ProgramForms.SearchParForm;
  (by_upid ? search.UPIDTypeChk : search.CapTypeChk)->SetChecked(true);
  if (search.ShowModal() != mrOk) return;

  const std::string device_path = "Project:\\\\" + device->GetDisplayName();
  // Parents are collected from the inside out and added in reverse, so the outermost caption comes
  // first. The path ends at the parent, except for a radio directory, which adds its own caption.
  const auto parameter_path = [&device_path](const TParameter& parameter) {
    std::vector<const TParameter*> ancestors;
    for (const TParameter* p = parameter.Parent(); p; p = p->Parent()) ancestors.push_back(p);
    std::string path = device_path + "\\Parameters";
    for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) path += (*a)->Caption() + "\\";
    if (dynamic_cast<const TGenericRadioDirParameter*>(&parameter)) path += parameter.Caption();
    return path;
  };
  // The parameter is set before the path is selected, so whatever the selection triggers already
  // finds it in place. Call this only with a parameter taken from the service, as the pointer is
  // not checked here.
  const auto show_parameter = [&](TParameter& parameter) {
    parameters->SetParameterToShow(&parameter);
    SelectPath(parameter_path(parameter));
    parameters->Provider().BeginUpdate();
    parameters->Provider().EndOfUpdate();
  };
  const auto show_variable = [&](TVarItem& variable) {
    variables->SetCurrentVariable(&variable);
    SelectPath(device_path + "\\Variables\\" + variable.Section().Caption());
    variables->Provider().BeginUpdate();
    variables->Provider().EndOfUpdate();
  };

  if (search.UPIDTypeChk->Checked()) {
    const int32_t upid = search.LastUPID();
    if (parameters) {
      TParameter* parameter = parameters->GetParameterByDeviceUPID(upid);
      // A parameter that exists but may not be read does not end the search; the same UPID is then
      // tried among the variables.
      if (Readable(parameter, mask)) return show_parameter(*parameter);
    }
    if (variables) {
      TVarItem* variable = variables->FindVarItemByUPID(upid);
      if (Readable(variable, mask & kNoGuestRead)) return show_variable(*variable);
    }
    // An unreadable hit gets the same message as a missing one.
    ShowMessage("UPID: " + UPIDText(upid) + " not found!");
    return;
  }

  const std::string text = search.LastCaption();
  TSearchNextForm& next = *ProgramForms.SearchNextForm;
  // OK takes the hit and Cancel ends the whole search. Any other way of closing the form yields
  // seNone, which makes the loops go on to the next hit.
  const auto ask = [&next](const std::string& caption, const std::string& path, int32_t upid) {
    next.CaptionLabel->SetCaption(caption);
    next.PathEdit->SetText(path);
    next.PathEdit->SetHint(path);  // whole, where the field cuts a long path short
    next.UpidLabel->SetCaption(UPIDText(upid));
    const int result = next.ShowModal();
    return result == mrOk ? seTaken : result == mrCancel ? seCancelled : seNone;
  };
  TSearchEnd end = seNone;
  // Without a parameter service p starts as null, so the step expression never touches the null
  // service. The search resumes after p, which must therefore still be the last hit when the step
  // runs.
  for (TParameter* p = parameters ? parameters->FindNextByCaption(nullptr, text) : nullptr;
       p && end == seNone; p = parameters->FindNextByCaption(p, text)) {
    if (!Readable(p, mask)) continue;
    end = ask(p->Caption(), parameter_path(*p), ShownUPID(*p));
    if (end == seTaken) show_parameter(*p);
  }
  // Variables are searched only if no parameter was taken and the user did not cancel.
  for (TVarItem* v = variables && end == seNone ? variables->FindNextVarItem(nullptr, text)
                                                : nullptr;
       v && end == seNone; v = variables->FindNextVarItem(v, text)) {
    if (!Readable(v, mask & kReadBits)) continue;
    end = ask(v->Name(), v->Section().Caption(), v->UPID());
    if (end == seTaken) show_variable(*v);
  }
  // A taken or cancelled search ends silently.
  if (end == seNone) ShowMessage(text + " not found!");
}

void TTreeAppForm::CreateManualsMenu(TMenuItem* items) {
  ManualsMenu = MakeMenu(items, "&Manuals", "ManualsMenu");
  // The relevant documents depend on the current device, so they are gathered afresh at each click
  // on the menu, while the list of all documents is built once below.
  ManualsMenu->OnClick = [this](TComponent&) { UpdateRelevantDocuments(); };
  CreateParameterReferenceMenu(MakeMenu(ManualsMenu, "Parameters and Variables", "ParRefMenu"));
  CreateErrorReferenceMenu(MakeMenu(ManualsMenu, "Errors", "ErrorsRefMenu"));
  MakeMenu(ManualsMenu, "Motion Commands", "MotionCmdRefMenu")->OnClick = [this](TComponent&) {
    WriteMotionCommandReference();
  };
  RelevantDocsMenu = MakeMenu(ManualsMenu, "Relevant Documents", "RelevantDocsMenu");
  RelevantDocsMenu->SetEnabled(false);
  AllDocsMenu = MakeMenu(ManualsMenu, "All Documents", "AllDocsMenu");
  BuildDocumentsMenu();
}

// Mirrors the document folder as nested menus. The old entries are deleted from the front, which
// relies on a deleted item leaving its menu so that Count falls to zero.
void TTreeAppForm::BuildDocumentsMenu() {
  while (AllDocsMenu->Count() > 0) delete AllDocsMenu->Items(0);
  const std::string root = DocumentFolder() + "\\";
  // A named std::function is needed because the lambda calls itself. It captures locals by
  // reference, which is fine as it runs only within this method.
  const std::function<void(const std::string&)> add = [&](const std::string& folder) {
    const std::vector<TFoundFile> files = FindFiles(folder + "*.pdf", 0);
    // Descends only where a folder has no PDF of its own; once PDFs are found, the folders beneath
    // are not listed.
    if (files.empty()) {
      for (const TFoundFile& sub : SubFolders(folder)) add(folder + sub.name + "\\");
      return;
    }
    TMenuItem* menu = AllDocsMenu;
    const std::string below = folder.substr(root.size());
    // Walks the path below the root one folder at a time. For "Axis\Setup\" the first backslash is
    // at 4 and gives "Axis", the next at 10 gives "Setup", and start 11 equals the size and ends
    // the loop. PDFs in the root itself leave the path empty and go straight into AllDocsMenu.
    for (size_t start = 0, end; start < below.size(); start = end + 1) {
      end = below.find('\\', start);
      menu = &SubMenu(*menu, below.substr(start, end - start));
    }
    for (const TFoundFile& file : files) {
      auto* entry = new TMenuItem(menu);
      entry->SetCaption(file.name);
      entry->SetImageIndex(piDocument);
      // The name is copied into the handler because the list of found files is gone by the time of
      // a click.
      entry->OnClick = [this, name = file.name](TComponent&) { OpenDocument(name); };
    }
  };
  if (DirectoryExists(root)) add(root);
}

// Disables and empties the submenu before anything else, so that after an early return no
// documents of an earlier device remain.
void TTreeAppForm::UpdateRelevantDocuments() {
  RelevantDocsMenu->SetEnabled(false);
  while (RelevantDocsMenu->Count() > 0) delete RelevantDocsMenu->Items(0);
  const auto* modules = dynamic_cast<const TModuleService*>(Service("ModuleService"));
  if (!Connected() || !modules) return;
  RelevantDocsMenu->SetEnabled(modules->GetDocumentCount() > 0);
  for (int32_t i = 0; i < modules->GetDocumentCount(); ++i) {
    const std::string& document = modules->GetDocument(i);
    // No separator is added here, so the document's path must bring its own leading backslash.
    // Documents that are not on disk get no entry.
    if (!FileExists(DocumentFolder() + document)) continue;
    auto* entry = new TMenuItem(RelevantDocsMenu);
    entry->SetCaption(FileNamePart(document, fpName));
    entry->SetImageIndex(piDocument);
    // The caption is read from the clicked item, so changing how captions are formed also changes
    // what OpenDocument looks for.
    entry->OnClick = [this](TComponent& sender) {
      OpenDocument(static_cast<TMenuItem&>(sender).Caption());
    };
  }
}

// Only the bare name arrives here, so the whole document folder is searched again and the first
// match in depth-first order is opened.
void TTreeAppForm::OpenDocument(const std::string& caption) {
  const std::string file = FindDocument(DocumentFolder() + "\\", caption);
  if (file.empty()) {
    ShowMessage("File with name: " + caption + " not found!");
    return;
  }
  ShowDocument(LinuxPath(file));
}

}  // namespace tav
