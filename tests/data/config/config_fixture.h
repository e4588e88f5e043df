#pragma once

#include <string>
#include <vector>

#include "data/parameters/parameter_service.h"
#include "device/config/imp_warn_form.h"
#include "device/language/language_manager.h"
#include "device/language/vendor_data.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav::test {

// Offline drives whose parameter service loaded the configuration tests'
// module, every node at its default, with the import log and scripted dialogs;
// the per-user data folder is "user/" of the storage's folder.
class ConfigFixture : public ParameterFixture {
 protected:
  ConfigFixture();
  ~ConfigFixture() override;

  // The parameter service of a new offline drive of the user.
  TParameterService& Drive(const std::string& user = "USER");
  // The import log's entries as "kind,UPID,message" lines.
  std::vector<std::string> LogLines() const;

  TApplication application_;
  TScriptedDialogs dialogs_;
  TImpWarnForm import_log_{nullptr};
  TLanguageManager languages_;
  TVendorData vendor_;

 private:
  int drives_ = 0;
};

}  // namespace tav::test
