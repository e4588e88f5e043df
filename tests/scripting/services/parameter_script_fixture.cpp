/*
 * Puts a simulated drive behind a pseudo terminal and gives tests the helpers to cut and restore
 * that line, to script its parameters and to read the list on screen. The drive object outlives
 * each line, so its memory keeps its values between EndDrive and StartDrive unless a test changes
 * them. Whatever depends on the program's progress is awaited by running the loop until a
 * condition holds.
 */
#include "tests/scripting/services/parameter_script_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/views/par_app_view_form.h"
#include "device/devices/device.h"
#include "device/views/application_view.h"
#include "tests/scripting/script_task_run.h"
#include "ui/lists/list_view.h"

namespace tav::test {

// The base class comes first and then the members in the order of their declaration, so drive_ and
// path_ exist when the line is opened on them.
ParameterScriptFixture::ParameterScriptFixture(const std::string& tree)
    : ProgramScriptFixture(tree),
      drive_line_(std::make_unique<sim::PtyTransport>(drive_, path_)) {
  WriteViewConfig("/COM3 '" + path_ + "'");
}

// Returns nothing because ASSERT_TRUE needs a void function; a failure leaves this function only,
// and the calling test goes on.
void ParameterScriptFixture::EndDrive(TTreeAppForm& window) {
  const TDevice& device = *window.CurrentDevice();
  drive_line_.reset();
  ASSERT_TRUE(RunAdvancingWhileNoneAwaited(
      [&device] { return device.DeviceType() == dtConnectionLost; }));
}

void ParameterScriptFixture::StartDrive(TTreeAppForm& window) {
  drive_line_ = std::make_unique<sim::PtyTransport>(drive_, path_);
  const TDevice& device = *window.CurrentDevice();
  TParameterService& service = Service(window);
  // Read again: no node that held a value waits for its value, and no batch runs.
  const auto read_again = [&service] {
    // The first node that was held but is not valid sets both flags, which ends the iteration.
    bool waiting = false;
    service.IterateAll([&waiting](TParameter& node, bool& stop) {
      stop = waiting = node.TestFlag(pfHeld) && !node.IsValid();
    });
    return !waiting && service.BatchState() == TParameterService::bsIdle;
  };
  ASSERT_TRUE(RunAdvancingWhileNoneAwaited(
      [&] { return device.DeviceType() == dtOnline && read_again(); }));
}

ViewTreeScriptFixture::ViewTreeScriptFixture() : ParameterScriptFixture("View_T1_V1") {
  // Numbers lie in memory with the low byte first: 88 13 is 0x1388, 5000, shown as 5 mm, and BC 02
  // is 700. Values with a zero byte need the explicit length, as a plain literal would end at that
  // byte.
  const std::pair<uint16_t, std::string> values[] = {
      {1234, std::string("\x88\x13", 2)},  // 5 mm
      {5001, "\x34\x12"},  {5002, std::string(1, '\0')}, {5003, std::string(1, '\0')},
      {5004, "Axis"}, {5005, std::string(2, '\0')}, {5006, std::string("\x01\x00", 2)},
      {5010, std::string(2, '\0')}, {2604, std::string(2, '\0')}, {5020, std::string(2, '\0')},
      {5021, std::string(2, '\0')}, {5030, std::string(2, '\0')}, {5031, std::string(2, '\0')},
      {5032, std::string(2, '\0')}, {5033, std::string(2, '\0')}, {5034, std::string(2, '\0')},
      {5035, std::string(2, '\0')}, {6001, std::string("\xBC\x02", 2)},
      {6002, std::string(2, '\0')}, {7400, std::string(2, '\0')}, {7401, std::string(2, '\0')},
      {7402, std::string(2, '\0')}, {7403, std::string(2, '\0')}, {6699, std::string(2, '\0')}};
  for (const auto& [upid, value] : values) drive_.Memory().SetParameter(upid, value);
}

std::string ParameterScriptFixture::Connected(TTreeAppForm& window, const std::string& body) {
  return "[B /p ParameterService def " + ScriptString(window.CurrentDevice()->Name()) +
         " p.Connect " + body + " ]";
}

TParameterService& ParameterScriptFixture::Service(TTreeAppForm& window) {
  return dynamic_cast<TParameterService&>(window.CurrentDevice()->GetService("ParameterService"));
}

TParAppViewForm& ParameterScriptFixture::ShowList(TTreeAppForm& window,
                                                  const std::string& directory) {
  // For the directory "Values" and a device shown as D the path is Project:\\D\Parameters\Values.
  window.SelectPath("Project:\\\\" + window.CurrentDevice()->GetDisplayName() + "\\Parameters\\" +
                    directory);
  auto& list = *dynamic_cast<TParAppViewForm*>(window.CurrentView()->Panel()->Owner());
  RunUntil([&list] { return !Busy(list); });
  return list;
}

bool ParameterScriptFixture::Busy(TParAppViewForm& list) {
  // The action's state is refreshed first, since Enabled may otherwise still tell the state before
  // the last change.
  list.ActUpdate->Update();
  return !list.ActUpdate->Enabled();
}

// The first row with the caption counts. A missing row gives a text instead of a failure, so a
// loop that waits for a value can keep asking until the row is there.
std::string ParameterScriptFixture::Shown(TParAppViewForm& list, const std::string& caption) {
  for (int i = 0; i < list.ListView->Count(); ++i) {
    if (list.ListView->Item(i)->Caption() == caption) return list.ListView->Item(i)->SubItem(0);
  }
  return "(no row " + caption + ")";
}

}  // namespace tav::test
