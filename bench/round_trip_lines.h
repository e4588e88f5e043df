#pragma once
// The two lines that the round-trip benchmarks compare against: a bare pseudo-terminal pair and
// the RS232 driver with the drive simulator.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>

#include "bench/round_trip_client.h"
#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "runtime/tasks/thread_manager.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/sim/pty_transport.h"

namespace tav::bench {

inline const std::string kTelegram("\x30\x01\x02\x03\x04\x05\x06\x07\x08\x09", 10);

// Reads exactly count bytes, waiting with poll(); false when stop is set first.
inline bool ReadFully(int file, char* bytes, size_t count, int stop = -1) {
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

// The simulated drive answers with the ten bytes it got.
class DriverLine {
 public:
  DriverLine() {
    if (!BufferSegmentPool) KxCreateBufferSegmentPool();
    if (!MessagePool) KxCreateMessagePool();
    drive_.SetCommand(kTelegram[0], [](const std::string& request) { return request; });
    SetSerialDevicePath("COM1", line_.DevicePath());
    driver_.SetOpenDelay(0);
    driver_.Open(*scheduler_, thread_manager_);
    driver_.SetChannel(0, [this](uint8_t, const std::string&) { client_.Replied(); });
  }
  // The driver's delivery task ends on the scheduler's thread.
  ~DriverLine() {
    KxShutDownScheduler(scheduler_, [this] { driver_.Close(); });
    SetSerialDevicePath("COM1", "");
  }

  void RoundTrips(int count) { client_.RoundTrips(count); }

 private:
  sim::DriveModel drive_;
  sim::PtyTransport line_{drive_};
  std::unique_ptr<TKxScheduler> scheduler_ = std::make_unique<TKxScheduler>("VeskScheduler");
  TThreadManager thread_manager_{"VeskServer"};
  TRsDriver driver_{1, kRsDefaultBaudRate};
  RoundTripClient client_{*scheduler_, [this] { driver_.Send(0, kTelegram); }};
};

}  // namespace tav::bench
