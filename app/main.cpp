// tavcmdr: the program. Shows its windows through Qt, which it loads only then, or runs without
// any with -NoForm.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/settings/command_line_options.h"
#include "app/window_back_end.h"
#include "script/paths/program_path.h"
#include "runtime/exception.h"
#include "ui/application.h"

namespace {

bool HasEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A display to show windows on, or a Qt platform chosen that needs none.
bool HasDisplay() {
  return HasEnvironment("DISPLAY") || HasEnvironment("WAYLAND_DISPLAY") ||
         HasEnvironment("QT_QPA_PLATFORM");
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tav;
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  TApplication application;
  std::unique_ptr<TEventSource> back_end;
  if (!TCommandLineOptions(parameters).Has("NoForm")) {
    if (!HasDisplay()) {
      std::fprintf(stderr,
                   "tavcmdr: no display to show the windows on; set DISPLAY, or start with "
                   "-NoForm to run without windows\n");
      return 1;
    }
    try {
      back_end = LoadWindowBackEnd(application, ProgramFolder());
    } catch (const Exception& e) {
      std::fprintf(stderr, "tavcmdr: %s\n", e.what());
      return 1;
    }
  }
  return RunProgram(application, {ProgramFile(), parameters});
}
