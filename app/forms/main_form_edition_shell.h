#pragma once

#include <string>

#include "edition/edition_shell.h"

namespace tav {

class TMainForm;

// The main form as the edition's windows see it (EditionShell while the main form lives).
class TMainFormEditionShell final : public TEditionShell {
 public:
  explicit TMainFormEditionShell(TMainForm& main_form) : main_form_(main_form) {}

  void RequestLogin(const std::string& mode) override;
  bool LoginRunning() const override;
  void ShowServiceTool() override;
  void ShowZebAppForm() override;
  bool TableWindowLetsGo(std::function<void()> then) override;
  void ShowAbout() override;
  void ShowDebugWindow() override;
  void ShowCanManager() override;
  void ShowMotorWizard() override;
  TImageList* Images() override;

 private:
  TMainForm& main_form_;
};

}  // namespace tav
