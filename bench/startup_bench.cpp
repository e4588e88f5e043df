// The program's start-up, each run a process of its own on Qt's offscreen platform: from the
// exec of the program to its first main window shown (window_probe runs the program's start-up
// and stops there) beside a bare Qt program from its exec to its one empty window shown, and
// tavcmdr -NoForm -NoAuto from its exec to its exit. The three run in turns, so that all meet
// the same load of a busy machine. Counters in milliseconds per start: "bare_window_ms",
// "program_window_ms", "noform_exit_ms", and "window_ratio" = program_window_ms / bare_window_ms.
// The per-user data lie in a temporary folder whose view settings name the language, so that
// no question waits for an answer.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/short_form.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace tav::bench {
namespace {

int64_t Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Runs the program to its end and gives the nanoseconds from its exec to the time it printed,
// or to its end when it printed none.
int64_t TimeRun(const std::vector<std::string>& command) {
  int output[2];
  if (pipe(output) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  std::vector<char*> arguments;
  for (const std::string& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  pid_t child = 0;
  const int64_t start = Now();
  const int failed = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(output[1]);
  if (failed != 0) {
    close(output[0]);
    throw std::runtime_error("cannot start " + command[0]);
  }
  std::string printed;
  char buffer[64];
  for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, got);
  close(output[0]);
  int status = 0;
  waitpid(child, &status, 0);
  const int64_t end = Now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error(command[0] + " failed");
  }
  return (printed.empty() ? end : std::stoll(printed)) - start;
}

void StartUp(benchmark::State& state) {
  test::TTempFolder data_home;
  const std::string user_folder = data_home.Path("Tavrio/Revuzaviz - 1.0");
  std::filesystem::create_directories(user_folder);
  std::ofstream(user_folder + "/ViewConfig.ini")
      << "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' /InfoSysLanguage 'English' ]"
         " /CANDriverConfig [D /BaudRateSelection 2 /VeskMasterMACID 255 ] ]";
  setenv("XDG_DATA_HOME", data_home.Path("").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string program = test::kProgramFile;
  int64_t bare = 0, window = 0, noform = 0;
  for (auto _ : state) {
    bare += TimeRun({test::kBareQtWindowFile});
    window += TimeRun({test::kWindowProbeFile, program});
    noform += TimeRun({program, "-NoForm", "-NoAuto"});
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["bare_window_ms"] = bare / runs / 1e6;
  state.counters["program_window_ms"] = window / runs / 1e6;
  state.counters["noform_exit_ms"] = noform / runs / 1e6;
  state.counters["window_ratio"] = static_cast<double>(window) / static_cast<double>(bare);
}

BENCHMARK(StartUp)->Iterations(FullCount(20))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav::bench
