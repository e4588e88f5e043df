#pragma once

#include <memory>
#include <string>
#include <vector>

#include "curves/forms/wizard_form.h"
#include "curves/service/curve_service.h"
#include "script/composites/sl_dictionary.h"
#include "tests/curves/curve_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav::test {

// The curve service of the offline motion drive, started for a SERVICE user, with the curve
// wizard; modal forms are scripted in dialogs_, message boxes answered as CurveFixture does.
class CurveServiceFixture : public CurveFixture {
 protected:
  using Names = std::vector<std::string>;

  CurveServiceFixture();
  ~CurveServiceFixture() override;

  // A new service of the drive, started for the user.
  void StartAs(const std::string& user);
  // A curve of the name and ID with three setpoints, put at the end of one list.
  TCurve& AddCurve(const std::string& name, int64_t id, bool download, bool downloaded = false);
  Names EditNames() const;
  Names DownloadNames() const;
  // Every item exported, each into its own dictionary.
  std::vector<TRef<TSLDictionary>> Export(const std::vector<bool>& selected);
  void Import(const std::vector<TRef<TSLDictionary>>& items);

  TApplication application_;
  TScriptedDialogs dialogs_;
  TRef<TSLDictionary> config_ = MakeRef<TSLDictionary>();
  std::unique_ptr<TCurveService> service_;
  std::unique_ptr<TWizardForm> wizard_;
};

}  // namespace tav::test
