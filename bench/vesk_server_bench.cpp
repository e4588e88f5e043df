// Telegram requests through the Vesk server: a request message of one line with a 10-byte
// telegram goes from a client node to the server's request queue, a server actor sends it to
// its device through the RS232 driver to the drive simulator on a pseudo-terminal, and the
// reply line comes back to the client.
// BM_ServerRoundTrip alternates batches of bare pseudo-terminal round trips, round trips through
// the RS232 driver alone and round trips through the server, so that all three meet the same
// load of a busy machine. Counters: "bare_us", "driver_us", "server_us" per round trip, and
// "server_adds_us" = server_us - driver_us, what the server and its messages add.
// BM_ServerLoopback is the same round trip with a port that answers at once, without line and
// simulator: what remains is the server's own time, with the thread changes from the client to
// the server's thread and back. Counter: "server_us".
// BM_ServerSpread sends 1000 requests at once, spread over four simulated drives, and waits for
// every reply. Counter: "per_request_us", the time of all divided by 1000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/round_trip_lines.h"
#include "bench/short_form.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_server.h"
#include "runtime/text/format.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"

namespace tav::bench {
namespace {

constexpr int kBatch = 100;
constexpr int kSpreadRequests = 1000;
constexpr int kFirstServerPort = 5;  // "COM5" on: the driver line keeps "COM1"

// The drive's answer: done, and the request's other bytes back; ten bytes.
std::string Answer(const std::string& request) {
  std::string reply = request;
  reply[1] = '\0';
  return reply;
}

// A port whose drive answers every telegram at once, status done and the request's other bytes.
class LoopbackPort : public TPortDriver {
 public:
  LoopbackPort() : TPortDriver(1) {}

 protected:
  uint8_t SendFrame(int32_t channel, const std::string& telegram) override {
    DoReceive(static_cast<uint8_t>(channel), Answer(telegram));
    return prOK;
  }
};

// The server with simulated drives behind "COM5" on, each opened as a device, or with one
// loopback port, and a client node.
class ServerLines {
 public:
  static constexpr int kLoopback = 0;

  explicit ServerLines(int drive_count) : drives_(static_cast<size_t>(drive_count)) {
    RegisterVeskPorts(*server_);
    if (drive_count == kLoopback) {
      server_->RegisterPort("LOOP", std::make_unique<LoopbackPort>());
      Open("LOOP", 0);
    }
    for (int i = 0; i < drive_count; ++i) {
      sim::DriveModel& drive = drives_[static_cast<size_t>(i)];
      drive.SetCommand(kTelegram[0], Answer);
      lines_.push_back(std::make_unique<sim::PtyTransport>(drive));
      const std::string port = Format("COM%d", kFirstServerPort + i);
      SetSerialDevicePath(port, lines_.back()->DevicePath());
      static_cast<TRsDriver*>(server_->GetPortDriver(port))->SetOpenDelay(0);
      Open(port, i);
    }
  }
  ~ServerLines() {
    server_.reset();
    for (size_t i = 0; i < lines_.size(); ++i) {
      SetSerialDevicePath(Format("COM%d", kFirstServerPort + static_cast<int>(i)), "");
    }
  }

  void RoundTrips(int count) {
    for (int i = 0; i < count; ++i) Check(client_.Request(kVeskRequestNode, requests_[0]));
  }

  // All requests at once, to the drives in turn; then every reply.
  void Spread(int count) {
    for (int i = 0; i < count; ++i) {
      client_.Send(kVeskRequestNode, requests_[static_cast<size_t>(i) % requests_.size()]);
    }
    for (int i = 0; i < count; ++i) {
      auto reply = client_.Next();
      Check(reply ? reply->text : "");
    }
  }

 private:
  void Open(const std::string& port, int handle) {
    const std::string reply =
        client_.Request(kVeskCommandNode, "OpenDevice\t" + port + "\t0\t0\t5");
    if (reply != "OpenDevice\tOK\t" + std::to_string(handle)) throw std::runtime_error(reply);
    requests_.push_back(Format("1\t%X\t", handle) + HexBytes(kTelegram));
  }
  static std::string HexBytes(const std::string& bytes) {
    std::string text = Format("%X", static_cast<unsigned>(bytes.size()));
    for (char byte : bytes) text += Format("\t%X", static_cast<uint8_t>(byte));
    return text;
  }
  void Check(const std::string& reply) const {
    if (reply.rfind("1\t0\tA\t", 0) != 0) {
      throw std::runtime_error("unexpected reply: " + reply);
    }
  }

  test::MessagingCreated messaging_;
  std::unique_ptr<TVeskServer> server_ = std::make_unique<TVeskServer>();
  test::MessageClient client_;
  std::vector<sim::DriveModel> drives_;
  std::vector<std::unique_ptr<sim::PtyTransport>> lines_;
  std::vector<std::string> requests_;
};

void BM_ServerRoundTrip(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  ServerLines served(1);
  BareLine bare;
  DriverLine driven;
  Clock::duration bare_time{}, driver_time{}, server_time{};
  for (auto _ : state) {
    const auto start = Clock::now();
    bare.RoundTrips(kBatch);
    const auto bare_done = Clock::now();
    driven.RoundTrips(kBatch);
    const auto driver_done = Clock::now();
    served.RoundTrips(kBatch);
    bare_time += bare_done - start;
    driver_time += driver_done - bare_done;
    server_time += Clock::now() - driver_done;
  }
  const double round_trips = static_cast<double>(state.iterations() * kBatch);
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / round_trips;
  };
  state.counters["bare_us"] = micros(bare_time);
  state.counters["driver_us"] = micros(driver_time);
  state.counters["server_us"] = micros(server_time);
  state.counters["server_adds_us"] = micros(server_time) - micros(driver_time);
}
BENCHMARK(BM_ServerRoundTrip)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(FullCount(5));

void BM_ServerLoopback(benchmark::State& state) {
  ServerLines served(ServerLines::kLoopback);
  for (auto _ : state) served.RoundTrips(kBatch);
  state.counters["server_us"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kBatch),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ServerLoopback)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(FullCount(5));

void BM_ServerSpread(benchmark::State& state) {
  ServerLines served(4);
  for (auto _ : state) served.Spread(kSpreadRequests);
  state.counters["per_request_us"] = benchmark::Counter(
      static_cast<double>(state.iterations() * kSpreadRequests),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ServerSpread)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(FullCount(5));

}  // namespace
}  // namespace tav::bench
