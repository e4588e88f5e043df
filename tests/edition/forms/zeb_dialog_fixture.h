#pragma once

#include <string>

#include "script/composites/sl_dictionary.h"
#include "tests/edition/zeb_table_fixture.h"
#include "ui/application.h"
#include "ui/controls/edit.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/form.h"

namespace tav::test {

// The edition's dialogs on the null back end over the started table service of the table
// drive, with the English texts of the tests' program folder; message boxes are scripted.
class ZebDialogFixture : public ZebTableFixture {
 protected:
  ZebDialogFixture();
  ~ZebDialogFixture() override;

  // The service of the opened table drive, started and polling.
  TZebService& Service();
  // The service's setup as the drive's tree presets it (debounce 10 ms, no resistor, threshold
  // 82 V), the values it holds alone cleared.
  void ResetSetup();
  TSLDictionary& English() { return *zeb_manager_.FindLanguage("English"); }
  std::string Text(const std::string& key) { return English().GetString(key); }
  // Types text into the edit and leaves it with Enter, which must be consumed.
  static void Type(TEdit& edit, const std::string& text);

  TApplication application_;
  TScriptedDialogs dialogs_;
  TForm owner_{nullptr};

 private:
  TZebService* service_ = nullptr;
};

}  // namespace tav::test
