#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "edition/edition_shell.h"

namespace tav::test {

// The main form as an edition window sees it: it notes what it is asked; a login it is asked for
// runs until the test ends it.
class RecordingEditionShell : public TEditionShell {
 public:
  using Strings = std::vector<std::string>;

  void RequestLogin(const std::string& mode) override {
    asked.push_back("login " + mode);
    login_running = login_confirmed;
  }
  bool LoginRunning() const override { return login_running; }
  void ShowServiceTool() override { asked.push_back("service tool"); }
  void ShowZebAppForm() override { asked.push_back("table window"); }
  bool TableWindowLetsGo(std::function<void()> then) override {
    asked.push_back("table window's questions");
    return !hold_drive || (then_ = std::move(then), false);
  }
  void ShowAbout() override {}
  void ShowDebugWindow() override {}
  void ShowCanManager() override {}
  void ShowMotorWizard() override { asked.push_back("motor wizard"); }
  TImageList* Images() override { return nullptr; }

  Strings asked;
  bool login_confirmed = true;  // the login dialog's OK
  bool login_running = false;   // from a login confirmed until the test ends it
  bool hold_drive = false;     // the table window's questions wait: then_ goes on
  std::function<void()> then_;
};

}  // namespace tav::test
