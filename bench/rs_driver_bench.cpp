// Round trips of a 10-byte telegram: through the RS232 driver and the drive simulator on a
// pseudo-terminal, beside bare round trips of the same frames on a pseudo-terminal pair (a
// thread that echoes on the master side, the caller writing and reading the slave side).
// Each iteration is a batch of round trips; "round_trip" is the time of one. The machine may be
// busy with other work: compare the medians of the repetitions.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <future>
#include <string>
#include <thread>

#include "comm/rs_driver.h"
#include "comm/serial_device_paths.h"
#include "comm/thread_manager.h"
#include "runtime/kx_buffer_segment_pool.h"
#include "runtime/kx_message_pool.h"
#include "runtime/kx_scheduler.h"
#include "runtime/kx_task.h"
#include "runtime/kx_task_control.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/sim/pty_transport.h"

namespace tav {
namespace {

constexpr int kRoundTrips = 1000;
const std::string kTelegram("\x30\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10);

void CountRoundTrips(benchmark::State& state) {
  state.counters["round_trip"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kRoundTrips),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Reads exactly count bytes, waiting with poll(); false when stop is set first.
bool ReadFully(int file, char* bytes, size_t count, int stop = -1) {
  size_t done = 0;
  pollfd waits[] = {{file, POLLIN, 0}, {stop, POLLIN, 0}};
  while (done < count) {
    if (poll(waits, stop >= 0 ? 2 : 1, -1) < 0) continue;
    if (stop >= 0 && waits[1].revents) return false;
    const ssize_t got = read(file, bytes + done, count - done);
    if (got > 0) done += static_cast<size_t>(got);
  }
  return true;
}

void BM_BarePtyRoundTrip(benchmark::State& state) {
  sim::PseudoTerminal line;
  const int program = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  const int stop = eventfd(0, 0);
  const std::string frame = sim::PtyTransport::Frame(kTelegram);
  std::thread echo([&] {
    char bytes[64];
    while (ReadFully(line.Master(), bytes, frame.size(), stop)) {
      benchmark::DoNotOptimize(write(line.Master(), bytes, frame.size()));
    }
  });
  char reply[64];
  for (auto _ : state) {
    for (int i = 0; i < kRoundTrips; ++i) {
      benchmark::DoNotOptimize(write(program, frame.data(), frame.size()));
      ReadFully(program, reply, frame.size());
    }
  }
  CountRoundTrips(state);
  const uint64_t one = 1;
  benchmark::DoNotOptimize(write(stop, &one, sizeof one));
  echo.join();
  close(stop);
  close(program);
}
BENCHMARK(BM_BarePtyRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

// A task on the driver's own threaded scheduler sends and waits for the reply, as the server's
// actors do; the simulated drive answers with ten bytes.
void BM_RsDriverRoundTrip(benchmark::State& state) {
  if (!BufferSegmentPool) KxCreateBufferSegmentPool();
  if (!MessagePool) KxCreateMessagePool();
  sim::DriveModel drive;
  drive.SetCommand(kTelegram[0], [](const std::string& request) { return request; });
  sim::PtyTransport line(drive);
  SetSerialDevicePath("COM1", line.DevicePath());
  TKxScheduler scheduler("VeskScheduler");
  TThreadManager thread_manager("VeskServer");
  TRsDriver driver(1, kRsDefaultBaudRate);
  driver.SetOpenDelay(0);
  driver.Open(scheduler, thread_manager);
  TKxSignal replied;
  driver.SetChannel(0, [&](uint8_t, const std::string&) { replied.SetSignal(true); });
  for (auto _ : state) {
    std::promise<void> done;
    int remaining = kRoundTrips;
    bool waiting = false;
    TKxTask client(scheduler, "Client");
    client.OnExecute = [&](TKxTask& task) {
      if (waiting && task.WaitResult() != wrDone) return;
      if (waiting && --remaining == 0) {
        task.Terminate();
        done.set_value();
        return;
      }
      replied.SetSignal(false);
      driver.Send(0, kTelegram);
      waiting = true;
      task.WaitFor(replied, KxInfinite);
    };
    client.Start();
    done.get_future().wait();
  }
  CountRoundTrips(state);
  driver.Close();
  SetSerialDevicePath("COM1", "");
}
BENCHMARK(BM_RsDriverRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace tav
