#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/sim/drive_layout.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/manual_timer_clock.h"

namespace tav {
class TAction;
class TMenuItem;
}  // namespace tav

namespace tav::test {

// The actions of the shown entries of a menu and its sub-menus, in menu order.
std::vector<TAction*> ShownActions(const TMenuItem& menu);

// The device tree window after a login on "COM3", which leads to the drive simulator on a
// pseudo-terminal, at a drive that carries the module, status and parameter services; the timer
// clock stands still, so that no answer comes too late.
class TreeAppFormFixture : public MainFormLoginFixture {
 protected:
  // The drive runs the test tree "OsTr_T1_V1", each of its parameters holding a value, is named
  // "BOX1" and keeps its memory in the layout.
  explicit TreeAppFormFixture(const sim::DriveLayout& layout = {});
  // The drive runs the trees of those names, in that order, holds no parameter value yet and
  // keeps its memory in the layout; the program runs from the program folder given (the tests'
  // one unless given) with the settings file of the parameters.
  explicit TreeAppFormFixture(const std::vector<std::string>& trees,
                              const sim::DriveLayout& layout = {},
                              const std::string& program_folder = TProgramRun::ProgramFolder(),
                              std::vector<std::string> parameters = {"-NoAuto",
                                                                     "-INIFile:Drive.ini"});

  // The drive answers with that protocol version and keeps its info nodes as such a drive does.
  void UseProtocolVersion(uint8_t version);
  // A value for each parameter of the parameter list's test tree "View_T1_V1"; "Max speed" is
  // 12.5 mm.
  void SetViewTreeValues();
  // The login dialog's answer for a login on "COM3" (or the serial port of that number) at the
  // level of the id, and the login window.
  void ExpectLogin(const std::string& id, const std::string& password, int com_port = 3);
  // A login on "COM3" at the level of the id, then check runs with the window.
  TLoginOutcome LoginThen(const std::string& id, const std::string& password,
                          std::function<void(TTreeAppForm&)> check);
  // Once the program runs: the line to the drive opens at once and waits for a slow machine.
  static void PrepareCOM3();
  static void PreparePort(const std::string& port);
  // The user's view settings (English, metric units) with the entries of "SerialPorts" given,
  // each a port's name and the path it leads to.
  void WriteViewConfig(const std::string& serial_ports);
  // The requests the drive got, in hexadecimal.
  std::vector<std::string> Requests() const;

  // Runs the loop until the condition holds.
  static void RunUntil(const std::function<bool()>& done);
  // Runs the loop, moving the clock on 100 ms at each idle pass once every timer due has fired,
  // until done holds; false when limit_ms went by first, or the bound of RunUntilBounded.
  bool RunAdvancing(const std::function<bool()>& done, int64_t limit_ms = 600000);
  // The same, the clock moving on only while the drive has had every request the program sent
  // and left the last unanswered, and the program has caught up with the time (no timer due, no
  // task of the GUI thread ready): neither a request nor an answer on its way comes too late and
  // time-outs keep their order, however slow the machine.
  bool RunAdvancingWhileUnanswered(const std::function<bool()>& done, int64_t limit_ms = 600000);
  // The same, the clock moving on only while the program awaits no answer of the drive, so that
  // the drive's time goes by without a request timing out, however slow the machine.
  bool RunAdvancingWhileNoneAwaited(const std::function<bool()>& done, int64_t limit_ms = 600000);
  // From now until the program ends the clock moves on 100 ms at each idle pass, so that the
  // program can end after a drive fell silent: its last requests time out.
  void KeepClockMoving();
  // The window once the tree shows the device that was opened; a failure that shows the debug
  // log when the login opened none.
  static void Settle(TTreeAppForm& window);
  // The path of the device node of a SERVICE login.
  static std::string DevicePath() { return "Project:\\\\BOX1 on COM3 (SERVICE)"; }

  ManualTimerClock clock_;
  std::vector<std::string> trees_;  // the drive's, in order
  std::vector<std::string> parameters_;  // of the program's command line
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};

 private:
  // The info nodes that name the trees, as a drive of the protocol version keeps them.
  void AddTreeNodes(uint8_t version);
  // RunAdvancing, the clock moving on at an idle pass only when may_advance holds.
  bool RunAdvancingIf(const std::function<bool()>& done, int64_t limit_ms,
                      std::function<bool()> may_advance);
};

}  // namespace tav::test
