// The edition table window ("Zeb Configurator") as the user opens it and saves a configuration:
// the program runs in-process from the program folder the build lays out, with the Zeb
// edition's settings and the Qt back end on the offscreen platform, logged in to the table drive
// of the simulator (the shipped tree, 256 commands), whose line is paced at 38,400 baud. Each
// measurement is a run of its own: "open", from the Tools entry until the window is bound, shows
// its rows and has painted; "save", from the file chosen in the save dialog until the file is
// written. Beside each, the frames that the drive was sent meanwhile, with their replies, on a
// bare pseudo-terminal pair at the same rate: the line's own time.
// Counters per measurement: "open_ms", "open_line_ms", "save_ms", "save_line_ms", the frames of
// each ("open_frames", "save_frames"), and "open_cpu_ms" and "save_cpu_ms", the processor time.
#include <benchmark/benchmark.h>

#include <QtWidgets/QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "bench/bare_frame_line.h"
#include "bench/phase_timer.h"
#include "bench/short_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "script/paths/program_path.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_zeb_table.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/pty_transport.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav::bench {
namespace {

const int kBaud = FullBaud(38400);
constexpr uint16_t kUserPasswordUPID = 0x0CC0;  // empty: the edition logs in as USER

// The phases' times, summed over the runs, and the frames of the last run.
struct Run {
  PhaseTimer open, save;
  std::vector<FramePair> open_frames, save_frames;
};

// The table drive of the shipped tree, its table set as drive_sim --edition-table sets it.
void SetUpTableDrive(sim::DriveModel& drive) {
  sim::SimulatedDrive::SetUp(drive, test::TProgramRun::ShippedProgramFolder() +
                                        "Firmware/Zeb_T1_V01S02.IN2");
  drive.ZebTable().Preset();
}

// The frames of the drive's requests from first to end, with the replies of a drive alike.
std::vector<FramePair> FramesSince(const sim::DriveModel& drive, size_t first, size_t end) {
  const std::vector<std::string> requests = drive.Requests();
  sim::DriveModel replica;  // answers as the drive did: same tree, same table
  SetUpTableDrive(replica);
  std::vector<FramePair> frames;
  for (size_t i = first; i < end && i < requests.size(); ++i) {
    const std::vector<sim::DriveModel::Reply> replies = replica.Answer(requests[i]);
    if (replies.empty()) continue;
    frames.emplace_back(sim::PtyTransport::Frame(requests[i]),
                        sim::PtyTransport::Frame(replies.front().telegram));
  }
  return frames;
}

// Steps the program's loop until done, each pass without sleeping.
void Pump(const std::function<bool()>& done) {
  RequireApplication().RunUntil([&] {
    RequireApplication().Post([] {});
    return done();
  });
}

// Qt's own events, the paint among them, until none are left.
void Flush() {
  QApplication::sendPostedEvents();
  QApplication::processEvents();
}

// One run of the program: logs in, then opens the window and saves a configuration, timing each.
void MeasureOnce(Run& run) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  sim::DriveModel drive;
  SetUpTableDrive(drive);
  drive.Memory().SetParameter(kUserPasswordUPID, "");
  sim::PtyTransport line(drive);
  line.SetLineSpeed(kBaud);
  test::TProgramRun program(
      [](TApplication& application) { return std::make_shared<TQtBackEnd>(application); },
      test::TProgramRun::ShippedProgramFolder());
  std::filesystem::create_directories(program.UserFile(""));
  program.data_home.WriteFile(program.UserFolder() + "ViewConfig.ini",
                              "[D /ViewConfig [D /Language 'English' ] /SerialPorts [D /COM3 '" +
                                  line.DevicePath() + "' ] ]");
  const std::string file = ProgramPath(program.UserFile("Configurations/axis.zeb"));
  bool asked = false, done = false, saved = false;
  size_t open_first = 0, save_first = 0, save_end = 0;  // of the drive's requests
  const int status = program.Run({"-NoAuto", "-INIFile:Zeb.ini"}, [&] {
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM3"));
    driver.SetOpenDelay(0);
    RequireApplication().AddIdleHandler([&] {
      if (done || !MainForm->IsReady()) return true;
      if (!asked) {
        asked = true;
        MainForm->RequestLoginOnPort(nullptr, "ZebOnline", "COM3");
        return true;
      }
      TDeviceManager& devices = MainForm->System().DeviceManager();
      if (devices.GetDeviceCount() != 1 || devices.Model().Root().GetChildCount() != 1) {
        done = true;  // the login failed
        MainForm->ZebWindow()->Close();
        return true;
      }
      done = true;
      open_first = drive.Requests().size();
      TZebAppForm& table = *ProgramForms.ZebAppForm;
      run.open.Time([&] {
        MainForm->ShowZebAppForm();
        Pump([&] {
          return table.Service() && !table.Service()->Hold && table.Rows().size() == 256 &&
                 table.Rows()[0]->FCmdCaption->Text() == "Go Out";
        });
        Flush();
      });
      save_first = drive.Requests().size();
      TConfigurationTransfer& transfer =
          dynamic_cast<TModuleService&>(table.Device()->GetService("ModuleService"))
              .Configuration();
      program.dialogs.ExpectFileDialog(file);
      run.save.Time([&] {
        table.SaveToFileAct->Execute();
        Pump([&] { return !transfer.Busy(); });
      });
      save_end = drive.Requests().size();
      saved = std::filesystem::exists(LinuxPath(file));
      table.Hide();
      // The program's end asks the table window's questions: the drive stays in PC control.
      program.dialogs.ExpectMessage("Switch back to IO control before closing?", mrNo);
      MainForm->ZebWindow()->Close();
      return true;
    });
  });
  if (status != 0 || !saved) {
    throw std::runtime_error("the window did not open or save: " + program.dialogs.Verify());
  }
  // Read once the program has ended: the replica reads the tree with a storage manager of its
  // own.
  run.open_frames = FramesSince(drive, open_first, save_first);
  run.save_frames = FramesSince(drive, save_first, save_end);
}

void BM_ZebTableWindow(benchmark::State& state) {
  Run run;
  PhaseTimer open_line, save_line;
  size_t open_frames = 0, save_frames = 0;
  for (auto _ : state) {
    try {
      MeasureOnce(run);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    BareFrameLine open_bare(run.open_frames, kBaud), save_bare(run.save_frames, kBaud);
    open_line.Time([&] { open_bare.Transfer(); });
    save_line.Time([&] { save_bare.Transfer(); });
    open_frames += run.open_frames.size();
    save_frames += run.save_frames.size();
  }
  const double iterations = static_cast<double>(state.iterations());
  const auto ms = [iterations](PhaseTimer::Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() / iterations;
  };
  state.counters["open_ms"] = ms(run.open.Wall());
  state.counters["open_line_ms"] = ms(open_line.Wall());
  state.counters["open_cpu_ms"] = run.open.CpuSeconds() * 1e3 / iterations;
  state.counters["open_frames"] = static_cast<double>(open_frames) / iterations;
  state.counters["save_ms"] = ms(run.save.Wall());
  state.counters["save_line_ms"] = ms(save_line.Wall());
  state.counters["save_cpu_ms"] = run.save.CpuSeconds() * 1e3 / iterations;
  state.counters["save_frames"] = static_cast<double>(save_frames) / iterations;
}
BENCHMARK(BM_ZebTableWindow)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(3))
    ->Repetitions(FullCount(1));

}  // namespace
}  // namespace tav::bench
