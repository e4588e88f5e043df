// Fuzz target: any bytes as the script text of a firmware script. A dictionary's "Init" block sets
// the offline configuration wizard up, and OK is pressed for every choice of controller,
// interface and application (the first few of each). A script the wizard cannot use may only
// raise a program exception or be refused by OK with its message; an OK that is taken names the
// operating system and motion control trees first, and at most the four trees of a drive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/forms/conf_wizard.h"
#include "runtime/exception.h"
#include "script/composites/sl_block.h"
#include "script/composites/sl_dictionary.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"
#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"

namespace {

using namespace tav;

using fuzz::Try;
using test::DecodeText;

constexpr int kChoices = 4;

void Check(bool condition) {
  if (!condition) std::abort();
}

// Takes every message box; the wizard shows no other dialog.
class TRefusals : public TDialogProvider {
 public:
  int MessageBox(const TMessageBox&) override { return mrOk; }
  bool FileDialog(TFileDialog&) override { std::abort(); }
  bool PrintDialog(TPrintDialog&) override { std::abort(); }
  bool ColorDialog(TColorDialog&) override { std::abort(); }
  int ShowModal(TForm&) override { std::abort(); }
};

void PressOK(TConfWizard& wizard) {
  wizard.SetModalResult(mrNone);
  wizard.Button2->Click();
  if (wizard.ModalResult() != mrOk) return;
  const int32_t count = wizard.GetTreeFileCount();
  Check(count == 0 || (count >= 2 && count <= 4));
  for (int32_t i = 0; i < count; ++i) Check(!wizard.GetTreeFileName(i).empty());
}

// Every choice of interface and application, "none" among them, of the chosen controller.
void ChooseParts(TConfWizard& wizard) {
  for (int i = -1; i < wizard.InterfaceCbo->Items().Count() && i < kChoices; ++i) {
    wizard.InterfaceCbo->SetItemIndex(i);
    for (int a = -1; a < wizard.ApplicationCbo->Items().Count() && a < kChoices; ++a) {
      wizard.ApplicationCbo->SetItemIndex(a);
      PressOK(wizard);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TApplication application;
  static TRefusals refusals;
  application.SetDialogs(&refusals);
  TRef<TSLObject> value;
  try {
    value = DecodeText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
    return 0;
  }
  const auto* script = Is<TSLDictionary>(value.Get()) ? &As<TSLDictionary>(value.Get()) : nullptr;
  if (script && script->Exists("Init") && Is<TSLBlock>(script->GetObjWithName("Init"))) {
    TForm owner(nullptr);
    auto* wizard = new TConfWizard(&owner);
    Try([&] {
      wizard->Setup(As<TSLBlock>(script->GetObjWithName("Init")));
      PressOK(*wizard);
      for (int c = 0; c < wizard->ControllersCbo->Items().Count() && c < kChoices; ++c) {
        Try([&] {
          wizard->ControllersCbo->UserSelect(c);
          ChooseParts(*wizard);
        });
      }
    });
  }
  test::BreakCycles(value.Get());
  return 0;
}
