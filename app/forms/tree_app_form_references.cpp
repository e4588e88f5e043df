// The references of the Manuals menu: the HTML pages of a layer's parameters and variables, of its
// error codes and of the drive's motion commands, written into the user's reference folder and
// opened.
#include <exception>
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/language/language_text.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/errors/errors_service.h"
#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "tools/export/parameter_tree_print.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/dialogs/shell_links.h"

namespace tav {

namespace {

struct TErrorReference {
  int32_t Layer;
  const char* Caption;
  const char* DefaultFile;
  int32_t NameUPID;  // the parameter whose text names the file
};
struct TParameterReference {
  uint32_t Layer;
  const char* Caption;
  const char* DefaultFile;
  int32_t NameUPID;
};
// The menu handlers keep references to these entries, so the table has to live as long as the
// program, which a constant at namespace scope does.
constexpr TParameterReference kParameterReferences[] = {
    {TParameterTreePrint::kOSLayer, "OS Layer", "OSTree.htm", 1300},
    {TParameterTreePrint::kMCLayer, "MC Layer", "MCTree.htm", 1340},
    {TParameterTreePrint::kInterfaceLayer, "Interface Layer", "IntfTree.htm", 1380},
    {TParameterTreePrint::kApplicationLayer, "Application Layer", "ApplTree.htm", 1420}};

// The first entry doubles as the fallback of WriteErrorReference for a layer that is not listed.
constexpr TErrorReference kReferences[] = {{2, "MC Layer", "MCErrors.htm", 1340},
                                           {4, "Intf Layer", "IntfErrors.htm", 1380},
                                           {8, "Appl Layer", "ApplErrors.htm", 1420}};

// A drive's text names a file only when it stays a plain name inside the reference folder.
bool PlainFileName(const std::string& name) {
  // Two dots in a row are refused anywhere, so "a..b" fails as well as "..", and an empty text
  // fails too. The caller then keeps its default file name.
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    // The cast matters where char is signed: a byte such as 0xE4 would be negative there, count as
    // less than 0x20 and be refused as a control character.
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

// The user's folder of reference documents, a program path.
std::string ReferenceFolder() { return MainForm->Folders().AppDataDir + "DOC\\RefDoc\\"; }

std::string NotAvailableText() { return LanguageText("HTML_Not_Available"); }

}  // namespace

void TTreeAppForm::CreateParameterReferenceMenu(TMenuItem* menu) {
  for (const TParameterReference& reference : kParameterReferences) {
    TMenuItem* entry = MakeMenu(menu, reference.Caption, "");
    // The captured reference names the table entry itself, not the loop variable, so it stays
    // valid after this method has returned.
    entry->OnClick = [this, &reference](TComponent&) {
      WriteParameterReference(reference.Layer, reference.DefaultFile, reference.NameUPID);
    };
  }
}

// Starts from the layer's default file and swaps in the drive's own name if that is usable, then
// hands file, layer and read mask to the tree print. Without a parameter service only the "not
// available" text appears.
void TTreeAppForm::WriteParameterReference(uint32_t layer, const std::string& default_file,
                                           int32_t name_upid) {
  TParameterService* parameters = ParameterService();
  if (!parameters) {
    ShowMessage(NotAvailableText());
    return;
  }
  try {
    const std::string folder = ReferenceFolder();
    std::string file = folder + default_file;
    // The default name survives a missing parameter, an invalid one and a text that PlainFileName
    // refuses. For the MC layer a text "AB1" gives AB1.htm, while "A/B" leaves MCTree.htm.
    if (const TParameter* name = parameters->GetParameter(name_upid)) {
      const std::string text = name->IsValid() ? name->GetStringValue() : "";
      if (PlainFileName(text)) file = folder + text + ".htm";
    }
    TParameterTreePrint& print = PrepareTreePrint(*parameters);
    // The print object takes its settings from these fields, so they are filled before Start is
    // called.
    print.ReadMask = ParameterReadMask();
    print.FileName = LinuxPath(file);
    print.TreeFlags = layer;
    print.Start(TParameterTreePrint::pmHtmlReference);
  } catch (const std::exception& error) {
    MessageDlg(error.what(), mtError, mbOK);
  }
}

void TTreeAppForm::CreateErrorReferenceMenu(TMenuItem* menu) {
  for (const TErrorReference& reference : kReferences) {
    TMenuItem* entry = MakeMenu(menu, reference.Caption, "");
    // The layer number is copied into the handler, and WriteErrorReference looks up its table
    // entry again from that number.
    entry->OnClick = [this, layer = reference.Layer](TComponent&) { WriteErrorReference(layer); };
  }
}

void TTreeAppForm::WriteErrorReference(int32_t layer) {
  const auto* errors = dynamic_cast<const TErrorsService*>(Service("ErrorsService"));
  if (!errors) {
    ShowMessage(NotAvailableText());
    return;
  }
  // Preset to the first entry, so the pointer is never null. An unlisted layer borrows that
  // entry's file name, while WriteErrorHtml still receives the layer that was asked for.
  const TErrorReference* reference = &kReferences[0];
  for (const TErrorReference& candidate : kReferences) {
    if (candidate.Layer == layer) reference = &candidate;
  }
  const std::string folder = ReferenceFolder();
  std::string file = folder + reference->DefaultFile;
  const auto* parameters = dynamic_cast<const TParameterService*>(Service("ParameterService"));
  // The parameter service is optional here: without it the default name stays, and the null
  // pointer is passed on to WriteErrorHtml.
  if (const TParameter* name = parameters ? parameters->GetParameter(reference->NameUPID) : nullptr) {
    const std::string text = name->IsValid() ? name->GetStringValue() : "";
    // The prefix keeps the two kinds of reference apart, since both tables take the name from the
    // same parameter. With the text "AB1" in 1340, the parameters go to AB1.htm and the errors to
    // Errors_AB1.htm.
    if (PlainFileName(text)) file = folder + "Errors_" + text + ".htm";
  }
  try {
    errors->WriteErrorHtml(file, parameters, layer);
    // Reached only when writing threw nothing, so a failed write shows its message and opens no
    // file.
    ShowWrittenFile(LinuxPath(file));
  } catch (const Exception& error) {
    MessageDlg(error.Message(), mtError, mbOK);
  }
}

void TTreeAppForm::WriteMotionCommandReference() {
  // The catalogue is the control panel service's, read once it started.
  const auto* control_panel =
      dynamic_cast<const TControlPanelService*>(Service("ControlPanelService"));
  // The null test comes first because the status is read through the same pointer. A service that
  // exists but has not started is treated like a missing one.
  if (!control_panel || control_panel->GetServiceStatus() != ssStarted) {
    ShowMessage(NotAvailableText());
    return;
  }
  // The name is fixed, unlike those of the other references, so no parameter of the drive is read
  // and each run writes to the same path.
  const std::string file = MainForm->Folders().AppDataDir + "DOC\\RefDoc\\MotionCmdList.htm";
  try {
    control_panel->WriteHtmlMotionCommandReference(file);
    ShowWrittenFile(LinuxPath(file));
  } catch (const Exception& error) {
    MessageDlg(error.Message(), mtError, mbOK);
  }
}

}  // namespace tav
