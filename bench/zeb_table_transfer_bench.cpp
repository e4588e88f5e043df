// The configurator's command table of 255 entries of 54 bytes (a command and a name of 16
// characters) on the simulated edition drive, its replies paced at 38,400 baud: uploaded by
// the configurator service as a device logs in, and downloaded after every entry was edited.
// Beside each, the same request frames on a bare pseudo-terminal pair paced alike, the frames
// being those the service sent before the runs; the two alternate, so that both meet the same
// load of a busy machine. Counters per table: "bare_ms", "service_ms" and their "ratio";
// "frames" sent.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/bench_loop.h"
#include "bench/short_form.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/configurator/zeb_live_data.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/device/status/status_service_fixture.h"
#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_memory.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/build_paths.h"

namespace tav::bench {
namespace {

using Clock = std::chrono::steady_clock;
using sim::DriveEditionTable;

const int kBaud = FullBaud(38400);
constexpr int kEntries = 255;

std::string LittleEndian(int64_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Entry n: "Go" (master 60, sub 2) to position n, named by mark and n in 16 characters.
std::string EntryImage(int number, char mark) {
  std::string name = std::string(13, mark) + std::to_string(100 + number);
  return std::string("\x01\xA7\x00\x00\x20\x3C", 6) + LittleEndian(number, 4) +
         std::string(28, '\0') + name;
}

// Every entry of the table defined, as the stand's drive begins.
void FillAsAtStart(DriveEditionTable& table) {
  for (int number = 1; number <= kEntries; ++number) {
    table.SetImage(number, EntryImage(number, 'A'));
  }
}

// A device of the profile "ZebDrive" (module, connection, status, unit, parameter, variable and
// configurator services) on the simulated edition drive of the tests' trees, its firmware
// running, every entry of its table defined. The manual clock stands still, so that no status
// poll comes between the table's frames.
class ZebTableStand : public test::StatusServiceFixture {
 public:
  ZebTableStand() : StatusServiceFixture(ServiceClassOf<TModuleService>()) {
    main_.Scheduler().SetMessageLoop(&loop_);
    manager_.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager_.RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    manager_.RegisterDeviceService("ZebConfiguratorService",
                                   ServiceClassOf<TZebConfiguratorService>());
    RegisterParameterClasses(parameters_);
    ParameterManager = &parameters_;
    units_.SetUnitSystem(usSI);
    UnitManager = &units_;
    RegisterVariableClasses(variables_);
    VariableManager = &variables_;
    SetWords(0xC000);
    sim::DriveMemory& memory = line_.drive.Memory();
    memory.AddInfoNode(0x1000, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 1, "Zeb_C1_V1S0"));
    memory.AddInfoNode(0x1200, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 2, "DrvMc_T1_V1"));
    const TRef<TSLStorageObject> tree = CurrentStorageManager().GetObjectForReading(
        ProgramPath(std::string(test::kTestDataFolder) + "/program/Firmware/zeb/Zeb_C1_V1S0.IN2"));
    sim::ProvideDefaults(memory, As<TSLDictionary>(tree->GetData()));
    memory.SetParameter(6100, std::string(32, '\0'));
    for (const int32_t key : TZebLiveData::kVariables) {
      memory.SetParameter(static_cast<uint16_t>(key), LittleEndian(0, 2));
    }
    for (const uint16_t key : {6048, 6049}) memory.SetParameter(key, LittleEndian(0, 4));
    line_.drive.SetCommand(DriveEditionTable::kCommand, [this](const std::string& request) {
      return std::optional<std::string>(table_.Answer(request));
    });
    FillAsAtStart(table_);
  }
  ~ZebTableStand() {
    CloseDevice();
    VariableManager = nullptr;
    UnitManager = nullptr;
    ParameterManager = nullptr;
  }

  void SetLineSpeed(int baud) { line_.line.SetLineSpeed(baud); }

  // Logs in; the time of the upload, from its first request to the table's end, or nothing
  // when the table did not load.
  std::optional<Clock::duration> Upload() {
    CloseDevice();
    TDevice& device = Create("ZebDrive");
    device_ = &device;
    bool ended = false;
    std::optional<Clock::time_point> start;
    device.StartupServices([&ended](TDevice&) { ended = true; });
    loop_.RunUntil(main_.Scheduler(), [&] {
      if (!start && device.HasService("ZebConfiguratorService") &&
          Zeb().State() == TZebConfiguratorService::wsUploadVersion) {
        start = Clock::now();
      }
      return ended;
    });
    const Clock::time_point end = Clock::now();
    if (!start || Zeb().GetServiceStatus() != ssStarted || !Zeb().TableUploaded()) return {};
    return end - *start;
  }

  // Gives every entry a new name and downloads the table; the time from the request to its end,
  // or nothing when an entry stayed unwritten.
  std::optional<Clock::duration> Download(char mark) {
    TZebConfiguratorService& zeb = Zeb();
    if (!zeb.BeginEdit()) return {};
    for (int number = 1; number <= kEntries; ++number) {
      zeb.GetEntry(number)->SetName(std::string(13, mark) + std::to_string(100 + number));
    }
    const Clock::time_point start = Clock::now();
    zeb.RequestDownload();
    loop_.RunUntil(main_.Scheduler(), [&zeb] {
      return zeb.State() == TZebConfiguratorService::wsIdle && zeb.Latch() == 0 &&
             !zeb.Provider().UpdatePending();
    });
    const Clock::duration time = Clock::now() - start;
    if (table_.Image(kEntries) != zeb.GetEntry(kEntries)->SaveToImage()) return {};
    return time;
  }

  // The table's requests since the last call, each framed with the reply a drive in the state
  // before them gives.
  std::vector<FramePair> TakeFrames(DriveEditionTable& before) {
    sim::DriveModel answers;
    answers.SetCommand(DriveEditionTable::kCommand, [&before](const std::string& request) {
      return std::optional<std::string>(before.Answer(request));
    });
    std::vector<FramePair> frames;
    const std::vector<std::string> requests = line_.drive.Requests();
    for (size_t i = taken_; i < requests.size(); ++i) {
      if (static_cast<uint8_t>(requests[i][0]) != DriveEditionTable::kCommand) continue;
      frames.emplace_back(sim::PtyTransport::Frame(requests[i]),
                          sim::PtyTransport::Frame(answers.Answer(requests[i]).at(0).telegram));
    }
    taken_ = requests.size();
    return frames;
  }
  void SkipFrames() { taken_ = line_.drive.Requests().size(); }

 private:
  TZebConfiguratorService& Zeb() const {
    return dynamic_cast<TZebConfiguratorService&>(
        device_->GetService("ZebConfiguratorService"));
  }
  void CloseDevice() {
    if (!device_) return;
    bool ended = false;
    device_->ShutDownServices([&ended](TDevice&) { ended = true; });
    loop_.RunUntil(main_.Scheduler(), [&ended] { return ended; });
    manager_.DestroyDevice(*device_);
    device_ = nullptr;
  }

  BenchLoop loop_;
  TParameterManager parameters_;
  TUnitManager units_;
  TVariableManager variables_;
  DriveEditionTable table_;
  TDevice* device_ = nullptr;
  size_t taken_ = 0;
};

// Alternates the bare frames with the service's transfer, which gives its own time or nothing
// when it failed.
void Measure(benchmark::State& state, ZebTableStand& stand, const std::vector<FramePair>& frames,
             const std::function<std::optional<Clock::duration>()>& transfer) {
  stand.SetLineSpeed(kBaud);
  BareFrameLine bare(frames, kBaud);
  Clock::duration bare_time{}, service_time{};
  bool done = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    bare.Transfer();
    bare_time += Clock::now() - start;
    const std::optional<Clock::duration> time = transfer();
    done = done && time;
    if (time) service_time += *time;
  }
  if (!done) return state.SkipWithError("a paced transfer failed");
  const auto milliseconds = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["bare_ms"] = milliseconds(bare_time);
  state.counters["service_ms"] = milliseconds(service_time);
  state.counters["ratio"] = milliseconds(service_time) / milliseconds(bare_time);
  state.counters["frames"] = static_cast<double>(frames.size());
}

void BM_UploadPaced(benchmark::State& state) {
  ZebTableStand stand;
  stand.SkipFrames();
  if (!stand.Upload()) return state.SkipWithError("the unpaced upload failed");
  DriveEditionTable before;
  FillAsAtStart(before);
  Measure(state, stand, stand.TakeFrames(before), [&stand] { return stand.Upload(); });
}

void BM_DownloadPaced(benchmark::State& state) {
  ZebTableStand stand;
  if (!stand.Upload()) return state.SkipWithError("the start failed");
  stand.SkipFrames();
  if (!stand.Download('B')) return state.SkipWithError("the unpaced download failed");
  DriveEditionTable before;
  FillAsAtStart(before);
  char mark = 'C';
  Measure(state, stand, stand.TakeFrames(before), [&] { return stand.Download(mark++); });
}

// Each table takes some 5 s of line time on either side.
BENCHMARK(BM_UploadPaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));
BENCHMARK(BM_DownloadPaced)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
