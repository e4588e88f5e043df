#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/modules/conf_wizard_trees.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "device/login/login_windows.h"
#include "runtime/msg_dlg_types.h"
#include "tests/device/status/status_service_fixture.h"

namespace tav::test {

// Drives of the profiles "Drive" (online, on the simulator) and "DriveOffline" with the real
// module, connection, status, unit and parameter services; the program folder is
// tests/data/program/. The fixture stands for the login windows and the offline wizard: it
// keeps the progress lines and the questions and answers them, and it answers every message box
// with BoxAnswer.
class ModuleServiceFixture : public testing::Test,
                             public StatusServiceFixture,
                             public TLoginWindows,
                             public TConfWizardTrees {
 protected:
  ModuleServiceFixture();
  ~ModuleServiceFixture() override;

  // A device of the profile, logged in as GUEST (online), whose "ConfigFile" is config_file.
  TDevice& CreateDrive(const std::string& profile, const std::string& config_file = "");
  // CreateDrive, then the start; DriveStarted tells whether it ended.
  TDevice& OpenDrive(const std::string& profile, const std::string& config_file = "");
  bool DriveStarted() const { return drive_started_; }
  // The program path of a file of tests/data.
  static std::string DataPath(const std::string& name);
  TModuleService& Modules(TDevice& device) {
    return dynamic_cast<TModuleService&>(device.GetService("ModuleService"));
  }
  TParameterService& Parameters(TDevice& device) {
    return dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
  }

  // How a batch ended for its client.
  struct TBatchEnd {
    bool ended = false;     // the client's turn came back
    bool notified = false;  // by the service's notice, not by a bare continue
  };
  // Runs a batch at the parameter service: at the client's turn open(client) prepares it,
  // queues nodes, waits and executes; the fixture steps the main scheduler until the turn comes
  // back (the clock moving on for the status service's polls), calling meanwhile between the
  // steps.
  TBatchEnd RunBatch(TDevice& device, const std::function<void(TServiceClient&)>& open,
                     const std::function<void()>& meanwhile = {});

  // Message boxes go to boxes_ and are answered with box_answer_ (again, after a new
  // application took them over).
  void AnswerBoxes();

  void ClearInfo() override { info_lines_.clear(); }
  void AddInfoLine(const std::string& line) override { info_lines_.push_back(line); }
  void AppendInfoText(const std::string& text) override;
  int Ask(const TLoginQuestion& question) override;
  int32_t GetTreeFileCount() const override { return static_cast<int32_t>(wizard_trees_.size()); }
  std::string GetTreeFileName(int32_t index) const override { return wizard_trees_.at(index); }

  std::vector<std::string> info_lines_;
  std::vector<TLoginQuestion> questions_;
  int question_answer_ = mrYes;
  int box_answer_ = mrOk;
  std::vector<std::string> wizard_trees_;
  TParameterManager parameters_;
  TUnitManager units_;

 private:
  bool drive_started_ = false;
};

}  // namespace tav::test
