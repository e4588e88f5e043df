// Round trips of a 255-byte telegram through the CAN driver, the virtual bus and a simulated
// drive as node 5 that echoes it, sent by a task on the driver's scheduler, beside the time its
// 64 frames take on a 500 kbit/s bus. Counters: "driver_us" is one round trip, "wire_us" the bus
// time of its frames (an extended frame with n data bytes and the interframe space is 67 + 8n
// bits, without stuff bits), "ratio" driver / wire.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/round_trip_client.h"
#include "bench/short_form.h"
#include "comm/can/can_driver.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/thread_manager.h"
#include "tests/sim/can_transport.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/virtual_can_bus.h"

namespace tav::bench {
namespace {

constexpr uint8_t kNode = 5;
constexpr int kBatch = 20;
constexpr double kBitRate = 500000;

std::string Telegram() {
  std::string telegram(255, '\0');
  for (size_t i = 0; i < telegram.size(); ++i) telegram[i] = static_cast<char>(i);
  telegram[0] = 0x31;
  return telegram;
}

double WireMicroseconds(size_t telegram_size) {
  double bits = 0;
  for (size_t at = 0; at < telegram_size; at += 8) {
    bits += 67 + 8 * static_cast<double>(std::min<size_t>(8, telegram_size - at));
  }
  return 2 * bits / kBitRate * 1e6;  // there and back
}

class CanLine {
 public:
  CanLine() {
    if (!BufferSegmentPool) KxCreateBufferSegmentPool();
    if (!MessagePool) KxCreateMessagePool();
    bus_.KeepCalls(false);
    bus_.InstallFactory();
    drive_.SetCommand(0x31, [](const std::string& request) { return request; });
    driver_.Open(*scheduler_, thread_manager_);
    driver_.SetChannel(kNode, [this](uint8_t, const std::string&) { client_.Replied(); });
  }
  // The driver's tasks end on the scheduler's thread.
  ~CanLine() {
    KxShutDownScheduler(scheduler_, [this] {
      driver_.SetChannel(kNode, nullptr);
      driver_.Close();
    });
  }

  bool Online() const { return driver_.IsOnline(); }
  void RoundTrips(int count) { client_.RoundTrips(count); }

 private:
  const std::string telegram_ = Telegram();
  sim::VirtualCanBus bus_;
  sim::DriveModel drive_;
  sim::CanTransport node_{drive_, bus_, kNode};
  std::unique_ptr<TKxScheduler> scheduler_ = std::make_unique<TKxScheduler>("VeskScheduler");
  TThreadManager thread_manager_{"VeskServer"};
  TCANDriver driver_;
  RoundTripClient client_{*scheduler_, [this] { driver_.Send(kNode, telegram_); }};
};

void BM_CanRoundTrip(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  CanLine line;
  if (!line.Online()) {
    state.SkipWithError("the adapter did not start");
    return;
  }
  Clock::duration driver_time{};
  for (auto _ : state) {
    const auto start = Clock::now();
    line.RoundTrips(kBatch);
    driver_time += Clock::now() - start;
  }
  const double round_trips = static_cast<double>(state.iterations() * kBatch);
  const double driver_us =
      std::chrono::duration<double, std::micro>(driver_time).count() / round_trips;
  const double wire_us = WireMicroseconds(Telegram().size());
  state.counters["driver_us"] = driver_us;
  state.counters["wire_us"] = wire_us;
  state.counters["ratio"] = driver_us / wire_us;
}
BENCHMARK(BM_CanRoundTrip)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(FullCount(5));

}  // namespace
}  // namespace tav::bench
