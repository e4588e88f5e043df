// The oscilloscope's graph window in continuous mode without "Always show the result", as the
// user runs it: the program runs in-process from the program folder the build lays out, with the
// Qt back end on the offscreen platform, logged in as SERVICE to the sample drive of drive_sim,
// the graph window of the setup "Default" (0.1 s of four channels) shown. The drive starts again
// at each end of a recording, as the mode has it, and nothing is read. Measured: the main
// thread, which runs the program's loop, over a stretch of recordings after the first.
// The drive of each case:
//   drive:0  drive_sim's own: 50 ms of its time pass at each read of its status, on a line that
//            answers at once;
//   drive:1  one that records in real time, on a line paced at 38,400 baud;
//   drive:2  one that records in real time, on a line that answers at once.
// Counters per recording: "main_cpu_ms", the main thread's processor time, "recording_ms", the
// wall-clock time, and "requests", the drive's requests; "core", the main thread's share of a
// core over the stretch (the goal: at most 0.1).
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "bench/short_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/views/application_view.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "tests/app/bounded_loop.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/pty_transport.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav::bench {
namespace {

enum TDriveCase { kDriveSim = 0, kRealTimeRS232 = 1, kRealTimeAtOnce = 2 };

const int kRecordings = FullOr(50, 2);

double MainThreadCpuSeconds() {
  timespec time{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// Moves the drive's oscilloscope on with the wall clock, as a drive's own time goes.
class RealTimeScope {
 public:
  explicit RealTimeScope(sim::DriveScope& scope) : scope_(scope) {
    scope_.SetAdvancePerStatusRead(0);
    thread_ = std::thread([this] {
      auto last = std::chrono::steady_clock::now();
      while (!stop_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - last);
        scope_.AdvanceMilliseconds(static_cast<uint64_t>(ms.count()));
        last += ms;
      }
    });
  }
  ~RealTimeScope() {
    stop_ = true;
    thread_.join();
  }
  RealTimeScope(const RealTimeScope&) = delete;
  RealTimeScope& operator=(const RealTimeScope&) = delete;

 private:
  sim::DriveScope& scope_;
  std::atomic<bool> stop_ = false;
  std::thread thread_;
};

struct Stretch {
  double main_cpu_seconds = 0;
  double wall_seconds = 0;
  int recordings = 0;
  size_t requests = 0;
};

// The login through the window's login dialog, as SERVICE on "COM3", without the inspector.
void ExpectLogin(TScriptedDialogs& dialogs) {
  dialogs.ExpectModal("DeviceLoginDialog", [](TForm& form) {
    auto& dialog = dynamic_cast<TDeviceLoginDialog&>(form);
    dialog.RS232Radio->UserClick();
    dialog.CbRSPort->UserSelect(2);  // "COM3"
    dialog.UserEdt->UserEditText("SERVICE");
    dialog.PasswordEdt->UserEditText(sim::SimulatedDrive::kServicePassword);
    if (dialog.ShowObjInspChk->Checked()) dialog.ShowObjInspChk->UserClick();
    dialog.OKBtn->Click();
  });
  dialogs.ExpectModal("LoginInfoForm", [](TForm& form) {
    auto& info = dynamic_cast<TLoginInfoForm&>(form);
    test::RunLoopBounded([&info] { return info.CloseBtn->Enabled(); });
    if (info.Visible()) info.CloseBtn->Click();
  });
}

// Starts the continuous run in the graph window of the setup "Default" and measures the stretch
// once the first recording has ended; empty when the wait for the drive gave up.
std::optional<Stretch> MeasureRun(TTreeAppForm& window, const sim::DriveModel& drive,
                                  const std::atomic<int>& ended) {
  TDevice& device = *window.CurrentDevice();
  auto& scope = dynamic_cast<TOsciService&>(device.GetService("OsciService"));
  if (!test::RunLoopBounded([&] { return scope.GetServiceStatus() == ssStarted; })) return {};
  window.SelectPath("Project:\\\\" + device.GetDisplayName() + "\\Oscilloscopes\\Default");
  auto& graph = dynamic_cast<TOsciGraphView&>(*window.CurrentView()->Panel()->Owner());
  TOsciClient& client = *graph.Client();
  client.Settings->AcqMode = amContinuous;
  client.Settings->ShowResult = false;
  graph.StartStopActExecute();  // "Start"
  const int first = ended + 1;
  std::optional<Stretch> stretch;
  if (test::RunLoopBounded([&] { return ended >= first; })) {
    const size_t requests = drive.Requests().size();
    const double cpu = MainThreadCpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    if (test::RunLoopBounded([&] { return ended >= first + kRecordings; })) {
      stretch = Stretch{
          MainThreadCpuSeconds() - cpu,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          kRecordings, drive.Requests().size() - requests};
    }
  }
  graph.StartStopActExecute();  // "Stop"
  test::RunLoopBounded([&] { return client.State == ocsIdle; });
  return stretch;
}

// One run of the program on the drive of the case: the login, then the stretch.
Stretch MeasureOnce(TDriveCase drive_case) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  sim::DriveModel drive;
  sim::SampleDrive sample(drive, test::TProgramRun::ShippedProgramFolder() + "Firmware");
  sim::PtyTransport line(drive);
  if (drive_case == kRealTimeRS232) line.SetLineSpeed(FullBaud(38400));
  std::optional<RealTimeScope> real_time;
  if (drive_case != kDriveSim) real_time.emplace(drive.Scope());
  std::atomic<int> ended{0};
  drive.Scope().OnEvent = [&line, &ended](const std::string& telegram) {
    line.WriteRaw(sim::PtyTransport::Frame(telegram));
    if (telegram.size() > 1 && telegram[1] == 2) ++ended;  // sampling ended
  };
  test::TProgramRun program(
      [](TApplication& application) { return std::make_shared<TQtBackEnd>(application); },
      test::TProgramRun::ShippedProgramFolder());
  std::filesystem::create_directories(program.UserFile(""));
  program.data_home.WriteFile(program.UserFolder() + "ViewConfig.ini",
                              "[D /ViewConfig [D /Language 'English' /InfoSysLanguage 'English' "
                              "/UnitSystem 'Metric' ] /SerialPorts [D /COM3 '" +
                                  line.DevicePath() + "' ] ]");
  ExpectLogin(program.dialogs);
  std::optional<Stretch> stretch;
  bool asked = false;
  const int status = program.Run({"-NoAuto"}, [&] {
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    RequireApplication().AddIdleHandler([&] {
      if (asked || !MainForm->IsReady() || MainForm->WindowList().empty()) return true;
      asked = true;
      auto& window = dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
      window.LoginAct->Execute();
      if (test::RunLoopBounded([&] { return window.CurrentDevice() != nullptr; })) {
        stretch = MeasureRun(window, drive, ended);
      }
      program.dialogs.ExpectMessage("Are you sure you want to close this window?", mrYes);
      window.Close();
      return true;
    });
  });
  drive.Scope().OnEvent = nullptr;
  if (status != 0 || !stretch) {
    throw std::runtime_error("the continuous run did not go on: " + program.dialogs.Verify());
  }
  return *stretch;
}

void BM_ScopeContinuous(benchmark::State& state) {
  Stretch total;
  for (auto _ : state) {
    try {
      const Stretch stretch = MeasureOnce(static_cast<TDriveCase>(state.range(0)));
      total.main_cpu_seconds += stretch.main_cpu_seconds;
      total.wall_seconds += stretch.wall_seconds;
      total.recordings += stretch.recordings;
      total.requests += stretch.requests;
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
  }
  const double recordings = total.recordings;
  state.counters["main_cpu_ms"] = total.main_cpu_seconds * 1e3 / recordings;
  state.counters["recording_ms"] = total.wall_seconds * 1e3 / recordings;
  state.counters["requests"] = static_cast<double>(total.requests) / recordings;
  state.counters["core"] = total.main_cpu_seconds / total.wall_seconds;
}
BENCHMARK(BM_ScopeContinuous)
    ->ArgsProduct({FullCases({kDriveSim, kRealTimeRS232, kRealTimeAtOnce})})
    ->ArgName("drive")
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(2))
    ->Repetitions(FullCount(1));

}  // namespace
}  // namespace tav::bench
