// window_probe PROGRAM_FILE: starts the program as tavcmdr does, loading the window back end of
// the program folder of PROGRAM_FILE, and ends as soon as its first main window shows, printing
// the monotonic clock's time of that moment in nanoseconds. A test runs it to see the window
// show, the start-up benchmark to time it.
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/program.h"
#include "app/window_back_end.h"
#include "script/paths/program_path.h"
#include "ui/application.h"

int main(int argc, char** argv) {
  using namespace tav;
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_probe PROGRAM_FILE\n");
    return 2;
  }
  const std::string program_file = ProgramPath(argv[1]);
  TApplication application;
  const std::unique_ptr<TEventSource> back_end =
      LoadWindowBackEnd(application, program_file.substr(0, program_file.find_last_of('\\') + 1));
  bool shown = false;
  application.AddIdleHandler([&] {
    if (shown || !MainForm || MainForm->WindowList().empty() ||
        !MainForm->WindowList().front().second->Visible()) {
      return true;
    }
    shown = true;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fflush(stdout);
    application.Terminate();
    return true;
  });
  return RunProgram(application, {program_file, {"-NoAuto"}});
}
