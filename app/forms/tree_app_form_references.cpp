// The error references of the Manuals menu: the HTML pages of a layer's error codes, written
// into the user's reference folder and opened.
#include <string>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/language/language_manager.h"
#include "device/language/program_languages.h"
#include "drive/errors/errors_service.h"
#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

struct TErrorReference {
  int32_t Layer;
  const char* Caption;
  const char* DefaultFile;
  int32_t NameUPID;  // the parameter whose text names the file
};
constexpr TErrorReference kReferences[] = {{2, "MC Layer", "MCErrors.htm", 1340},
                                           {4, "Intf Layer", "IntfErrors.htm", 1380},
                                           {8, "Appl Layer", "ApplErrors.htm", 1420}};

// A drive's text names a file only when it stays a plain name inside the reference folder.
bool PlainFileName(const std::string& name) {
  if (name.empty() || name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return true;
}

}  // namespace

void TTreeAppForm::CreateErrorReferenceMenu(TMenuItem* menu) {
  for (const TErrorReference& reference : kReferences) {
    TMenuItem* entry = MakeMenu(menu, reference.Caption, "");
    entry->OnClick = [this, layer = reference.Layer](TComponent&) { WriteErrorReference(layer); };
  }
}

void TTreeAppForm::WriteErrorReference(int32_t layer) {
  const auto* errors = dynamic_cast<const TErrorsService*>(Service("ErrorsService"));
  if (!errors) {
    ShowMessage(LanguageManager
                    ? LanguageManager->GetText("HTML_Not_Available", ProgramLanguages.Language)
                    : "");
    return;
  }
  const TErrorReference* reference = &kReferences[0];
  for (const TErrorReference& candidate : kReferences) {
    if (candidate.Layer == layer) reference = &candidate;
  }
  const std::string folder = MainForm->Folders().AppDataDir + "DOC\\RefDoc\\";
  std::string file = folder + reference->DefaultFile;
  const auto* parameters = dynamic_cast<const TParameterService*>(Service("ParameterService"));
  if (const TParameter* name = parameters ? parameters->GetParameter(reference->NameUPID) : nullptr) {
    const std::string text = name->IsValid() ? name->GetStringValue() : "";
    if (PlainFileName(text)) file = folder + "Errors_" + text + ".htm";
  }
  try {
    errors->WriteErrorHtml(file, parameters, layer);
    RequireApplication().Desktop().OpenWithShell(LinuxPath(file));
  } catch (const Exception& error) {
    MessageDlg(error.Message(), mtError, mbOK);
  }
}

}  // namespace tav
