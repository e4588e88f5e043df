#pragma once

#include <memory>
#include <string>

#include "tests/scripting/program_script_fixture.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/temp_folder.h"

namespace tav {
class TParAppViewForm;
class TParameterService;
class TTreeAppForm;
}  // namespace tav

namespace tav::test {

// Scripts on the parameters of a drive on "COM3", which leads to a link of the test's own: each
// line of the drive takes it in turn, as drive_sim --link does when the simulator is started
// again.
class ParameterScriptFixture : public ProgramScriptFixture {
 protected:
  // The drive runs the tree of that name and holds no parameter value yet.
  explicit ParameterScriptFixture(const std::string& tree);

  // A script on a parameter service object "p" connected to the window's device.
  static std::string Connected(TTreeAppForm& window, const std::string& body);
  static TParameterService& Service(TTreeAppForm& window);
  // The parameter list the window shows for the directory below "Parameters", once read.
  static TParAppViewForm& ShowList(TTreeAppForm& window, const std::string& directory);
  static bool Busy(TParAppViewForm& list);
  // The value the list shows in the row of that caption.
  static std::string Shown(TParAppViewForm& list, const std::string& caption);

  // The drive's line ends, as a simulator that is killed, and the status poll finds it gone.
  void EndDrive(TTreeAppForm& window);
  // A drive starts on the same link, and the program has read its values again.
  void StartDrive(TTreeAppForm& window);

  TTempFolder folder_;
  const std::string path_ = folder_.Path("ttyCOM3");
  std::unique_ptr<sim::PtyTransport> drive_line_;
};

// The parameter list's test tree, whose values show in display modes: "Max speed" (1234) scaled
// in millimetres, "Hex word" (5001) hexadecimal, "Gain" (6001) decimal, "Label" (5004) a text,
// "Mode" (5006) an enumeration; each parameter holds a value.
class ViewTreeScriptFixture : public ParameterScriptFixture {
 protected:
  ViewTreeScriptFixture();
};

}  // namespace tav::test
