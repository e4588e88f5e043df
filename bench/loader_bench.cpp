// A 64 KiB firmware image in 16-byte Intel HEX records loaded through the whole loader: the
// loader test form reads the file and hands each record to the "LoaderService" of a device
// logged in as SERVICE, whose "WriteFlash" plug-in packs them into blocks that the block writer
// sends through the connection, the Vesk server, the RS232 driver and a pseudo-terminal to the
// drive simulator, whose replies are paced at 38,400 baud. Beside it, the same request frames on
// a bare pseudo-terminal pair paced alike. The two alternate, so that both meet the same load of
// a busy machine. The frames are those of an unpaced load before the runs.
// Counters per image: "bare_ms", "stack_ms" and their "ratio"; "telegrams" written.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/bench_loop.h"
#include "bench/short_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/device/device_fixture.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"
#include "tests/support/temp_folder.h"
#include "tools/loader/loader_service.h"
#include "tools/loader/loader_test_form.h"

namespace tav::bench {
namespace {

using Clock = std::chrono::steady_clock;

const int kBaud = FullBaud(38400);
constexpr uint32_t kImageSize = 64 * 1024;
constexpr uint32_t kRecordSize = 16;
constexpr char kFlashWrite = 0x32;

// One Intel HEX record with its checksum and CR LF.
std::string HexRecord(uint8_t type, uint16_t address, const std::string& data) {
  std::string bytes = {static_cast<char>(data.size()), static_cast<char>(address >> 8),
                       static_cast<char>(address & 0xFF), static_cast<char>(type)};
  bytes += data;
  uint8_t sum = 0;
  for (char byte : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(byte));
  bytes += static_cast<char>(-sum);
  std::string text = ":";
  for (char byte : bytes) text += Format("%.2X", static_cast<uint8_t>(byte));
  return text + "\r\n";
}

// The image at the flash base 80000h.
std::string HexImage() {
  std::string text = HexRecord(4, 0, std::string("\x00\x08", 2));
  for (uint32_t offset = 0; offset < kImageSize; offset += kRecordSize) {
    std::string data(kRecordSize, '\0');
    for (uint32_t i = 0; i < kRecordSize; ++i) data[i] = static_cast<char>((offset + i) * 7);
    text += HexRecord(0, static_cast<uint16_t>(offset), data);
  }
  return text + HexRecord(1, 0, "");
}

// The loader test form connected to the loader service of "BOX1", logged in as SERVICE.
class LoaderLine {
 public:
  explicit LoaderLine(const std::string& image) {
    main_.Scheduler().SetMessageLoop(&loop_);
    line_.drive.Memory().SetParameter(0x0CC5, "service");
    manager_.RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    manager_.RegisterDeviceService("LoaderService", ServiceClassOf<TLoaderService>());
    device_ = &manager_.CreateDevice("BOX1", "Loader");
    device_->SetDeviceVar("PortName", "COM1");
    device_->SetDeviceVar("UserName", "SERVICE");
    device_->SetDeviceVar("Password", "service");
    manager_.Model().Root().AddChild(device_->ModelItem());
    device_->CreateServices();
    Run([this](TDevice::TCallback done) { device_->StartupServices(done); });
    form_ = std::make_unique<TLoaderTestForm>(nullptr, manager_);
    form_->Edit1->SetText("BOX1");
    form_->BtConnect->Click();
    form_->EdFileName->SetText(ProgramPath(image));
  }
  ~LoaderLine() {
    form_.reset();
    Run([this](TDevice::TCallback done) { device_->ShutDownServices(done); });
  }

  void SetLineSpeed(int baud) { line_.line.SetLineSpeed(baud); }

  // False unless the job ends with its success line.
  bool Load() {
    form_->BtLoad->Click();
    loop_.RunUntil(main_.Scheduler(), [this] { return form_->Client()->State() == lcIdle; });
    const TStrings& log = Service().Dialog().ListBox->Items();
    return log.Count() == 1 && log[0] == "file successfully loaded.";
  }

  // The flash writes the drive has got, each with the reply it gave.
  std::vector<FramePair> FlashWrites() const {
    std::vector<FramePair> frames;
    for (const std::string& request : line_.drive.Requests()) {
      if (request.empty() || request[0] != kFlashWrite) continue;
      frames.emplace_back(sim::PtyTransport::Frame(request),
                          sim::PtyTransport::Frame(std::string{kFlashWrite, '\0'}));
    }
    return frames;
  }

 private:
  TLoaderService& Service() const {
    return dynamic_cast<TLoaderService&>(device_->GetService("LoaderService"));
  }
  void Run(const std::function<void(TDevice::TCallback)>& operation) {
    bool ended = false;
    operation([&ended](TDevice&) { ended = true; });
    loop_.RunUntil(main_.Scheduler(), [&ended] { return ended; });
  }

  test::MessagingCreated messaging_;
  BenchLoop loop_;
  test::ScopedMainScheduler main_;
  test::SimulatedDriveLine line_;  // the first plain message nodes; the one Vesk client
  test::TDeviceSettings settings_;
  TDeviceManager manager_{settings_.registry};
  TDevice* device_ = nullptr;
  std::unique_ptr<TLoaderTestForm> form_;
};

void BM_LoadFirmware64KiB(benchmark::State& state) {
  test::TTempFolder folder;
  folder.WriteFile("image.h86", HexImage());
  LoaderLine stack(folder.Path("image.h86"));
  if (!stack.Load()) return state.SkipWithError("the unpaced load failed");
  const std::vector<FramePair> frames = stack.FlashWrites();
  stack.SetLineSpeed(kBaud);
  BareFrameLine bare(frames, kBaud);
  Clock::duration bare_time{}, stack_time{};
  bool loaded = true;
  for (auto _ : state) {
    const auto start = Clock::now();
    bare.Transfer();
    const auto middle = Clock::now();
    loaded = stack.Load() && loaded;
    bare_time += middle - start;
    stack_time += Clock::now() - middle;
  }
  if (!loaded) state.SkipWithError("a paced load failed");
  const auto milliseconds = [&](Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["bare_ms"] = milliseconds(bare_time);
  state.counters["stack_ms"] = milliseconds(stack_time);
  state.counters["ratio"] = milliseconds(stack_time) / milliseconds(bare_time);
  state.counters["telegrams"] = static_cast<double>(frames.size());
}

// Each load takes some 20 s of line time on either side.
BENCHMARK(BM_LoadFirmware64KiB)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(FullCount(1))
    ->Repetitions(FullCount(3));

}  // namespace
}  // namespace tav::bench
