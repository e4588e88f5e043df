/*
 * Simulates a drive in memory behind a pseudo-terminal and drives the program's login and device
 * tree window against it. The constructors fill the drive's memory and write the settings that
 * lead COM3 to the line; a test then queues the dialog answers and starts the program, and its
 * check runs inside the program's own loop. Timers follow a manual clock that stands still until
 * one of the RunAdvancing functions, or KeepClockMoving, moves it from an idle handler, so waits
 * depend on loop passes and not on the machine's speed.
 */
#include "tests/app/forms/tree_app_form_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device_manager.h"
#include "runtime/forms/debug_window.h"
#include "runtime/tasks/kx_scheduler.h"
#include "tests/sim/drive_layout.h"
#include "tests/sim/drive_trees.h"
#include "tests/support/hex_text.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/menu.h"

namespace tav::test {

TreeAppFormFixture::TreeAppFormFixture(const std::vector<std::string>& trees,
                                       const sim::DriveLayout& layout,
                                       const std::string& program_folder,
                                       std::vector<std::string> parameters)
    : MainFormLoginFixture(program_folder), trees_(trees), parameters_(std::move(parameters)) {
  drive_.SetLayout(layout);
  // Six characters and ten spaces make a text field of 16 bytes; the 16 bytes of 0xFF after it
  // bring the block to 32.
  drive_.Memory().SetRam(0x200748, "FW-1.2" + std::string(10, ' ') + std::string(16, '\xFF'));
  // The passwords where drives of generations 2x and 3x keep them, and where those of 4x do.
  for (uint16_t upid : {0x0CC0, 0x7044}) drive_.Memory().SetParameter(upid, "u1");
  for (uint16_t upid : {0x0CC5, 0x7048}) drive_.Memory().SetParameter(upid, "s2");
  AddTreeNodes(0x20);
  std::filesystem::create_directories(run_.UserFile(""));
  // The line is a member, so its device path already exists here. Derived fixtures call this again
  // in their own constructors, before any login, to lead the ports elsewhere.
  WriteViewConfig("/COM3 '" + line_.DevicePath() + "'");
}

void TreeAppFormFixture::WriteViewConfig(const std::string& serial_ports) {
  run_.data_home.WriteFile(run_.UserFolder() + "ViewConfig.ini",
                           "[D /ViewConfig [D /Language 'English' "
                           "/UnitSystem 'Metric' ] /LoginConfig [D ] "
                           "/CANDriverConfig [D /InterfaceSelection 0 "
                           "/BaudRateSelection 2 /VeskMasterMACID 255 ] "
                           "/SerialPorts [D " +
                               serial_ports + " ] ]");
}

// Delegates first, so the drive's layout, passwords and tree nodes are in place before the tree
// file adds the parameter values.
TreeAppFormFixture::TreeAppFormFixture(const sim::DriveLayout& layout)
    : TreeAppFormFixture({"OsTr_T1_V1"}, layout) {
  std::ifstream tree(TProgramRun::ProgramFolder() + "Firmware/OsTr_T1_V1.IN2");
  const std::string text{std::istreambuf_iterator<char>(tree), {}};
  const std::regex record(R"(\[A \d+ (\d+) )");
  // The iterator keeps pointing into the text and the regex, so both are named locals that outlive
  // the loop. A record starting "[A 7 1234 " yields 1234, the second number.
  for (auto match = std::sregex_iterator(text.begin(), text.end(), record);
       match != std::sregex_iterator(); ++match) {
    const int upid = std::stoi((*match)[1]);
    // Keeps the cast to 16 bits lossless and leaves out 0xFFFF itself.
    if (upid < 0xFFFF)
      drive_.Memory().SetParameter(static_cast<uint16_t>(upid), std::string("\x05\x00", 2));
  }
  // Set after the loop, so that the name replaces the two-byte value if the tree lists parameter
  // 1000 too.
  drive_.Memory().SetParameter(1000, "BOX1");  // the drive's name
}

// Nodes lie 0x100 apart and are numbered from 0 in the order of the trees: the first at 0x1000
// with number 0, the second at 0x1100 with number 1.
void TreeAppFormFixture::AddTreeNodes(uint8_t version) {
  uint32_t address = 0x1000;
  uint16_t number = 0;
  for (const std::string& tree : trees_) {
    drive_.Memory().AddInfoNode(
        address, 0, sim::InfoNodeBytes(sim::kTreeFileNode, number++, tree, 0, version));
    address += 0x100;
  }
}

// Starts from a default layout, so nothing but the version differs from the defaults, whatever
// layout the constructor was given. The nodes are added again because their bytes depend on the
// version.
void TreeAppFormFixture::UseProtocolVersion(uint8_t version) {
  sim::DriveLayout layout;
  layout.version = version;
  drive_.SetLayout(layout);
  AddTreeNodes(version);
}

void TreeAppFormFixture::SetViewTreeValues() {
  for (uint16_t upid :
       {5001, 5005, 5010, 2604, 5020, 5021, 5030, 5031, 5032, 5033, 5034, 5035, 6001, 6002,
        7400, 7401, 7402, 7403, 6699}) {
    // The length is given because a string built from the bare literal would end at its first zero
    // byte and be empty.
    drive_.Memory().SetParameter(upid, std::string("\x00\x00", 2));
  }
  for (uint16_t upid : {5002, 5003}) drive_.Memory().SetParameter(upid, std::string(1, '\0'));
  drive_.Memory().SetParameter(5004, "Axis");
  // Low byte first: 0x30D4 is 12500, thousandths of a millimetre.
  drive_.Memory().SetParameter(1234, std::string("\xD4\x30", 2));  // 12.5 mm
  drive_.Memory().SetParameter(5006, std::string("\x01\x00", 2));
}

// The dialog answers and the check must be in place before Login, which runs the program that uses
// them.
TLoginOutcome TreeAppFormFixture::LoginThen(const std::string& id, const std::string& password,
                                            std::function<void(TTreeAppForm&)> check) {
  ExpectLogin(id, password);
  after_login_ = std::move(check);
  return Login(1, parameters_, PrepareCOM3);
}

void TreeAppFormFixture::ExpectLogin(const std::string& id, const std::string& password,
                                     int com_port) {
  // Captures by value, as the dialog opens only after this function has returned and its reference
  // parameters may be gone.
  ExpectDialog([=](TDeviceLoginDialog& dialog) {
    dialog.RS232Radio->UserClick();
    dialog.CbRSPort->UserSelect(com_port - 1);  // the list begins with "COM1"
    dialog.UserEdt->UserEditText(id);
    dialog.PasswordEdt->UserEditText(password);
  });
  ExpectLoginWindow();
}

void TreeAppFormFixture::PrepareCOM3() { PreparePort("COM3"); }

// Needs the main form, so it is handed to Login as a callback and not called beforehand. The cast
// to a reference throws std::bad_cast if the port's driver is of another type.
void TreeAppFormFixture::PreparePort(const std::string& port) {
  auto& driver = dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver(port));
  driver.SetOpenDelay(0);
  driver.SetByteGap(5000);  // a loaded machine may pause within a frame
}

std::vector<std::string> TreeAppFormFixture::Requests() const {
  std::vector<std::string> hex;
  for (const std::string& request : drive_.Requests()) hex.push_back(Hex(request));
  return hex;
}

void TreeAppFormFixture::RunUntil(const std::function<bool()>& done) {
  RequireApplication().RunUntil(done);
}

bool TreeAppFormFixture::RunAdvancing(const std::function<bool()>& done, int64_t limit_ms) {
  return RunAdvancingIf(done, limit_ms, [this] { return clock_.CaughtUp(); });
}

bool TreeAppFormFixture::RunAdvancingWhileUnanswered(const std::function<bool()>& done,
                                                     int64_t limit_ms) {
  const TVeskServer& server = MainForm->System().VeskServer();
  // The handler that holds this condition outlives the call, but once its time is used up it
  // returns before asking the condition, so the server reference is not touched later.
  return RunAdvancingIf(done, limit_ms, [this, &server] {
    return drive_.LastRequestUnanswered(server.TelegramsSent()) && clock_.CaughtUp() &&
           MainScheduler->ReadyCount() == 0;
  });
}

bool TreeAppFormFixture::RunAdvancingWhileNoneAwaited(const std::function<bool()>& done,
                                                      int64_t limit_ms) {
  return RunAdvancingIf(done, limit_ms, [this] {
    return MainForm->System().VeskServer().RepliesAwaited() == 0 && clock_.CaughtUp();
  });
}

bool TreeAppFormFixture::RunAdvancingIf(const std::function<bool()>& done, int64_t limit_ms,
                                        std::function<bool()> may_advance) {
  // An idle handler that has work keeps the loop from sleeping while the clock moves on.
  const auto left_ms = std::make_shared<int64_t>(limit_ms);
  // Nothing removes the handler, so the time left is shared with it on the heap and outlives this
  // call.
  RequireApplication().AddIdleHandler([this, left_ms, may_advance = std::move(may_advance)] {
    // A handler whose wait is over reports no work, which lets the loop sleep again.
    if (*left_ms <= 0) return true;
    // Reports work although the clock stays put, so that the loop comes back to ask again.
    if (!may_advance()) return false;
    clock_.Advance(100);
    *left_ms -= 100;
    return false;
  });
  // Reaching the limit counts as failure even if done holds by then: with a limit of 300, the
  // third step leaves 0 and the result is false.
  const bool ended = RunUntilBounded([&] { return done() || *left_ms <= 0; }) && *left_ms > 0;
  *left_ms = 0;
  return ended;
}

// Has neither limit nor condition and cannot be stopped, so the tests call it as the last step of
// their check.
void TreeAppFormFixture::KeepClockMoving() {
  RequireApplication().AddIdleHandler([this] {
    clock_.Advance(100);
    return false;
  });
}

void TreeAppFormFixture::Settle(TTreeAppForm& window) {
  // A login that failed leaves no device to wait for.
  const TDeviceManager& devices = MainForm->System().DeviceManager();
  // The second condition ends the wait when the login failed, as the window would then never get a
  // device.
  RunUntil([&] { return window.CurrentDevice() != nullptr || devices.GetDeviceCount() == 0; });
  if (window.CurrentDevice()) return;
  std::string debug_log;
  const TStrings& lines = ProgramForms.DebugWindow->DebugMemo->Lines();
  for (int i = 0; i < lines.Count(); ++i) debug_log += "\n" + lines[i];
  // FAIL returns from this function only, which has to be void for it; the caller's code goes on.
  FAIL() << "the login opened no device; the debug log:" << debug_log;
}

std::vector<TAction*> ShownActions(const TMenuItem& menu) {
  std::vector<TAction*> actions;
  for (int i = 0; i < menu.Count(); ++i) {
    const TMenuItem& item = *menu.Items(i);
    // Skipping a hidden entry skips its whole sub-menu, even entries that are themselves visible.
    if (!item.Visible() || item.IsSeparator()) continue;
    if (item.Action()) actions.push_back(item.Action());
    // An entry's own action comes before those of its sub-menu; an entry without an action still
    // contributes what lies below it.
    const std::vector<TAction*> below = ShownActions(item);
    actions.insert(actions.end(), below.begin(), below.end());
  }
  return actions;
}

}  // namespace tav::test
