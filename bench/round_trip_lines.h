#pragma once
// The lines that the round-trip benchmarks compare against: a bare pseudo-terminal pair and the
// RS232 driver with the drive simulator; a bare UDP echo on loopback and the Ethernet driver with
// the drive simulator.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "bench/round_trip_client.h"
#include "comm/eth/eth_driver.h"
#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "runtime/tasks/thread_manager.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/udp_transport.h"
#include "tests/support/cpu_time.h"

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

// A thread that echoes every datagram on a UDP socket of the loopback address, and the caller
// sending and receiving on a socket of its own. Both wait for a datagram as the driver's listener
// and the simulated drive do, with poll() on the socket and a stop event, so that the driver's
// round trip differs only by its hand-over to the scheduler.
class BareUdpLine {
 public:
  BareUdpLine()
      : echo_socket_(Bound()),
        program_(Bound()),
        stop_(eventfd(0, 0)),
        echo_([this] {
          char bytes[256];
          pollfd waits[] = {{echo_socket_, POLLIN, 0}, {stop_, POLLIN, 0}};
          while (poll(waits, 2, -1) >= 0 && !waits[1].revents) {
            sockaddr_in peer{};
            socklen_t size = sizeof peer;
            const ssize_t got = recvfrom(echo_socket_, bytes, sizeof bytes, 0,
                                         reinterpret_cast<sockaddr*>(&peer), &size);
            if (got <= 0) continue;
            benchmark::DoNotOptimize(sendto(echo_socket_, bytes, static_cast<size_t>(got), 0,
                                            reinterpret_cast<sockaddr*>(&peer), size));
          }
        }) {
    socklen_t size = sizeof echo_address_;
    getsockname(echo_socket_, reinterpret_cast<sockaddr*>(&echo_address_), &size);
  }
  ~BareUdpLine() {
    const uint64_t one = 1;
    benchmark::DoNotOptimize(write(stop_, &one, sizeof one));
    echo_.join();
    close(stop_);
    close(program_);
    close(echo_socket_);
  }

  void RoundTrips(int count) {
    char reply[256];
    pollfd waits[] = {{program_, POLLIN, 0}, {stop_, POLLIN, 0}};
    for (int i = 0; i < count; ++i) {
      benchmark::DoNotOptimize(sendto(program_, kTelegram.data(), kTelegram.size(), 0,
                                      reinterpret_cast<const sockaddr*>(&echo_address_),
                                      sizeof echo_address_));
      // The stop event is set only by the destructor; recv waits on if poll was interrupted.
      benchmark::DoNotOptimize(poll(waits, 2, -1));
      benchmark::DoNotOptimize(recv(program_, reply, sizeof reply, 0));
    }
  }

 private:
  static int Bound() {
    const int udp = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(udp, reinterpret_cast<const sockaddr*>(&local), sizeof local);
    return udp;
  }

  const int echo_socket_;
  const int program_;
  const int stop_;
  sockaddr_in echo_address_{};
  std::thread echo_;
};

// The Ethernet driver and the simulated drive on a loopback address, which answers with the ten
// bytes it got.
class EthDriverLine {
 public:
  EthDriverLine() {
    if (!BufferSegmentPool) KxCreateBufferSegmentPool();
    if (!MessagePool) KxCreateMessagePool();
    drive_.SetCommand(kTelegram[0], [](const std::string& request) { return request; });
    driver_.Open(*scheduler_, thread_manager_);
    driver_.SetChannel(kChannel, [this](uint8_t, const std::string&) { client_.Replied(); });
  }
  // The driver's delivery tasks end on the scheduler's thread.
  ~EthDriverLine() {
    KxShutDownScheduler(scheduler_, [this] {
      driver_.SetChannel(kChannel, nullptr);
      driver_.Close();
    });
  }

  void RoundTrips(int count) { client_.RoundTrips(count); }

 private:
  static constexpr int32_t kChannel = 0x7F00000A;  // 127.0.0.10

  sim::DriveModel drive_;
  sim::UdpTransport line_{drive_, kChannel};
  std::unique_ptr<TKxScheduler> scheduler_ = std::make_unique<TKxScheduler>("VeskScheduler");
  TThreadManager thread_manager_{"VeskServer"};
  TETHDriver driver_{line_.Port()};
  RoundTripClient client_{*scheduler_, [this] { driver_.Send(kChannel, kTelegram); }};
};

// Alternates batches of bare round trips and round trips through a driver, so that both meet the
// same load of a busy machine. Counters: "bare_us" and "driver_us" are the times of one round
// trip, "ratio" driver / bare; on a loaded machine these include the waits for a processor, so
// "bare_cpu_us" and "driver_cpu_us", the processor time of all threads per round trip, and
// "cpu_ratio" show the work apart from the waiting.
template <class Bare, class Driven>
void CompareRoundTrips(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBatch = 100;
  Bare bare;
  Driven driven;
  Clock::duration bare_time{}, driver_time{};
  double bare_cpu = 0, driver_cpu = 0;  // seconds
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpu_start = test::ProcessCpuSeconds();
    bare.RoundTrips(kBatch);
    const auto middle = Clock::now();
    const double cpu_middle = test::ProcessCpuSeconds();
    driven.RoundTrips(kBatch);
    bare_time += middle - start;
    driver_time += Clock::now() - middle;
    bare_cpu += cpu_middle - cpu_start;
    driver_cpu += test::ProcessCpuSeconds() - cpu_middle;
  }
  const double round_trips = static_cast<double>(state.iterations() * kBatch);
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / round_trips;
  };
  state.counters["bare_us"] = micros(bare_time);
  state.counters["driver_us"] = micros(driver_time);
  state.counters["ratio"] = micros(driver_time) / micros(bare_time);
  state.counters["bare_cpu_us"] = bare_cpu * 1e6 / round_trips;
  state.counters["driver_cpu_us"] = driver_cpu * 1e6 / round_trips;
  state.counters["cpu_ratio"] = driver_cpu / bare_cpu;
}

}  // namespace tav::bench
