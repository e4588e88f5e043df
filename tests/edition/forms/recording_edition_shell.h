#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "edition/edition_shell.h"

namespace tav::test {

// The main form as an edition window sees it: it notes what it is asked, and its port dialog
// answers "COM3".
class RecordingEditionShell : public TEditionShell {
 public:
  using Strings = std::vector<std::string>;

  void RequestLogin(const std::string& mode) override { asked.push_back("login " + mode); }
  bool ChoosePort(const std::string& caption, std::string& port) override {
    captions.push_back(caption);
    port = "COM3";
    return true;
  }
  void RequestLoginOnPort(const std::string& port, const std::string& profile) override {
    logins.push_back(port + " " + profile);
    login_running = true;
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

  Strings asked;     // the requests other than logins on a port
  Strings captions;  // the port dialog's captions
  Strings logins;    // "<port> <profile>" of each login on a port
  bool login_running = false;  // from a login on a port until the test ends it
  bool hold_drive = false;     // the table window's questions wait: then_ goes on
  std::function<void()> then_;
};

}  // namespace tav::test
