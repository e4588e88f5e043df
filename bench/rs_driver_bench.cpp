// Round trips of a 10-byte telegram through the RS232 driver and the drive simulator on a
// pseudo-terminal, beside bare round trips of the same frames on a pseudo-terminal pair (a
// thread that echoes on the master side, the caller writing and reading the slave side).
// The two alternate in small batches, so that both meet the same load of a busy machine.
// Counters: "bare_us" and "driver_us" are the times of one round trip, "ratio" driver / bare.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>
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

constexpr int kBatch = 100;
const std::string kTelegram("\x30\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10);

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

class BareLine {
 public:
  BareLine()
      : program_(open(line_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)),
        stop_(eventfd(0, 0)),
        frame_(sim::PtyTransport::Frame(kTelegram)),
        echo_([this] {
          char bytes[64];
          while (ReadFully(line_.Master(), bytes, frame_.size(), stop_)) {
            benchmark::DoNotOptimize(write(line_.Master(), bytes, frame_.size()));
          }
        }) {}
  ~BareLine() {
    const uint64_t one = 1;
    benchmark::DoNotOptimize(write(stop_, &one, sizeof one));
    echo_.join();
    close(stop_);
    close(program_);
  }

  void RoundTrips(int count) {
    char reply[64];
    for (int i = 0; i < count; ++i) {
      benchmark::DoNotOptimize(write(program_, frame_.data(), frame_.size()));
      ReadFully(program_, reply, frame_.size());
    }
  }

 private:
  sim::PseudoTerminal line_;
  const int program_;
  const int stop_;
  const std::string frame_;
  std::thread echo_;
};

// A task on the driver's own threaded scheduler sends and waits for the reply, as the server's
// actors do; the simulated drive answers with the ten bytes it got.
class DriverLine {
 public:
  DriverLine() {
    if (!BufferSegmentPool) KxCreateBufferSegmentPool();
    if (!MessagePool) KxCreateMessagePool();
    drive_.SetCommand(kTelegram[0], [](const std::string& request) { return request; });
    SetSerialDevicePath("COM1", line_.DevicePath());
    driver_.SetOpenDelay(0);
    driver_.Open(scheduler_, thread_manager_);
    driver_.SetChannel(0, [this](uint8_t, const std::string&) { replied_.SetSignal(true); });
  }
  ~DriverLine() {
    driver_.Close();
    SetSerialDevicePath("COM1", "");
  }

  void RoundTrips(int count) {
    std::promise<void> done;
    bool waiting = false;
    TKxTask client(scheduler_, "Client");
    client.OnExecute = [&](TKxTask& task) {
      if (waiting && task.WaitResult() != wrDone) return;
      if (waiting && --count == 0) {
        task.Terminate();
        done.set_value();
        return;
      }
      replied_.SetSignal(false);
      driver_.Send(0, kTelegram);
      waiting = true;
      task.WaitFor(replied_, KxInfinite);
    };
    client.Start();
    done.get_future().wait();
  }

 private:
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  TKxScheduler scheduler_{"VeskScheduler"};
  TThreadManager thread_manager_{"VeskServer"};
  TRsDriver driver_{1, kRsDefaultBaudRate};
  TKxSignal replied_;
};

void BM_RoundTrip(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  BareLine bare;
  DriverLine driven;
  Clock::duration bare_time{}, driver_time{};
  for (auto _ : state) {
    const auto start = Clock::now();
    bare.RoundTrips(kBatch);
    const auto middle = Clock::now();
    driven.RoundTrips(kBatch);
    bare_time += middle - start;
    driver_time += Clock::now() - middle;
  }
  const double round_trips = static_cast<double>(state.iterations() * kBatch);
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / round_trips;
  };
  state.counters["bare_us"] = micros(bare_time);
  state.counters["driver_us"] = micros(driver_time);
  state.counters["ratio"] = micros(driver_time) / micros(bare_time);
}
BENCHMARK(BM_RoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace
}  // namespace tav
