#pragma once

#include <memory>
#include <string>
#include <vector>

#include "edition/forms/zeb_app_form.h"
#include "tests/edition/forms/recording_edition_shell.h"
#include "tests/edition/zeb_table_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav::test {

// The table window on the null back end over the table drive, with the English texts of the
// tests' program folder, the recording shell and scripted dialogs.
class ZebAppFormFixture : public ZebTableFixture {
 public:
  // Types the text into the edit and leaves it with Enter.
  static void Type(TEdit& edit, const std::string& text);

 protected:
  using Strings = std::vector<std::string>;

  ZebAppFormFixture();
  ~ZebAppFormFixture() override;

  // The window bound to the started table drive, the start read and the first writes out.
  TZebService& Bound();
  // The drive's requests since the last call, in hexadecimal, without the status polls.
  Strings Requests();
  // Steps until the line has seen a request that begins with the hexadecimal prefix.
  bool RequestArrives(const std::string& prefix);
  std::string Text(const std::string& key) {
    return zeb_manager_.FindLanguage("English")->GetString(key);
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  RecordingEditionShell shell_;
  std::unique_ptr<TZebAppForm> form_;

 private:
  size_t requested_ = 0;
};

}  // namespace tav::test
