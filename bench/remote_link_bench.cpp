// Round trips of a request with one 10-byte telegram line over the link between two program
// instances, both ends in this process: from a client's node through the client node and the
// server's node to an echo queue and back. Beside it, a bare loopback TCP round trip of the same
// frame between two plain sockets. The two run in alternating batches, so that both meet the
// same load of a busy machine. Counters: "bare_us" and "link_us" per round trip, and
// "link_adds_us" = link_us - bare_us, what the link adds. A round trip through the link wakes
// eight threads in turn, the bare one two: on a loaded machine each wake waits for a processor,
// so "bare_cpu_us" and "link_cpu_us", the processor time of all threads per round trip, show
// the work apart from that wait.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "bench/short_form.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/remote/kx_remote_message_converter.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/remote/kx_remote_server.h"
#include "tests/support/cpu_time.h"
#include "tests/support/echo_queue.h"
#include "tests/support/echo_requests.h"
#include "tests/support/message_client.h"
#include "tests/support/messaging.h"

namespace tav::bench {
namespace {

constexpr int kBatch = 100;
constexpr uint8_t kClientDomain = 22;
// A request line for the Vesk server: pattern id, device handle, and a telegram of ten bytes.
const std::string kRequestLine = "1\t0\tA\t30\t1\t2\t3\t4\t5\t6\t7\t8\t9";

bool ReadFully(int socket, char* bytes, size_t count) {
  for (size_t done = 0; done < count;) {
    const ssize_t got = recv(socket, bytes + done, count - done, 0);
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// Two plain loopback sockets; a thread sends every frame back as it comes.
class BareLink {
 public:
  explicit BareLink(std::string frame) : frame_(std::move(frame)) {
    const int listener = Socket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0 ||
        listen(listener, 1) < 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) < 0 ||
        connect(client_, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) {
      throw std::runtime_error("no loopback connection");
    }
    server_ = accept(listener, nullptr, nullptr);
    close(listener);
    const int on = 1;
    setsockopt(server_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    echo_ = std::thread([this] {
      std::string bytes(frame_.size(), '\0');
      while (ReadFully(server_, bytes.data(), bytes.size())) {
        benchmark::DoNotOptimize(send(server_, bytes.data(), bytes.size(), MSG_NOSIGNAL));
      }
    });
  }
  ~BareLink() {
    shutdown(client_, SHUT_RDWR);
    echo_.join();
    close(server_);
    close(client_);
  }

  void RoundTrips(int count) {
    std::string reply(frame_.size(), '\0');
    for (int i = 0; i < count; ++i) {
      benchmark::DoNotOptimize(send(client_, frame_.data(), frame_.size(), MSG_NOSIGNAL));
      if (!ReadFully(client_, reply.data(), reply.size())) throw std::runtime_error("no echo");
    }
  }

 private:
  static int Socket() {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int on = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return socket;
  }

  const std::string frame_;
  const int client_ = Socket();
  int server_ = -1;
  std::thread echo_;
};

// A server and a client node on loopback, an echo queue behind the server, and the client's
// own node, which addresses the echo queue's node index under the client node's domain.
class RemoteLink {
 public:
  RemoteLink() {
    server_.Listen("0", "100");
    client_node_.Connect(std::to_string(kClientDomain), std::to_string(server_.Port()),
                         "127.0.0.1", protocol_);
  }

  // The frame the client node sends for the request.
  std::string RequestFrame() const {
    TKxMessage* message = KxGetMessage();
    message->SetSourceNode(client_.Index());
    message->SetReceiver(echo_.Index(), 0, 0);
    message->SetText(kRequestLine);
    std::string frame = TKxRemoteMessageConverter::Encode(*message);
    KxReleaseMessage(message);
    return frame;
  }

  void RoundTrips(int count) {
    for (int i = 0; i < count; ++i) {
      client_.Send(echo_.Index(), kRequestLine, 0, kClientDomain);
      const auto reply = client_.Next();
      if (!reply || reply->text != kRequestLine) throw std::runtime_error("no answer");
    }
  }

 private:
  test::MessagingCreated messaging_;
  test::EchoQueue echo_;
  test::MessageClient client_;
  TKxRemoteServer server_;
  test::EchoRequests protocol_;
  TKxRemoteNode client_node_;
};

void BM_RemoteRoundTrip(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  RemoteLink link;
  BareLink bare(link.RequestFrame());
  link.RoundTrips(1);  // the connection is made
  Clock::duration bare_time{}, link_time{};
  double bare_cpu = 0, link_cpu = 0;  // seconds
  for (auto _ : state) {
    const auto start = Clock::now();
    const double cpu_start = test::ProcessCpuSeconds();
    bare.RoundTrips(kBatch);
    const auto bare_done = Clock::now();
    const double cpu_bare_done = test::ProcessCpuSeconds();
    link.RoundTrips(kBatch);
    bare_time += bare_done - start;
    link_time += Clock::now() - bare_done;
    bare_cpu += cpu_bare_done - cpu_start;
    link_cpu += test::ProcessCpuSeconds() - cpu_bare_done;
  }
  const double round_trips = static_cast<double>(state.iterations() * kBatch);
  const auto micros = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / round_trips;
  };
  state.counters["bare_us"] = micros(bare_time);
  state.counters["link_us"] = micros(link_time);
  state.counters["link_adds_us"] = micros(link_time) - micros(bare_time);
  state.counters["bare_cpu_us"] = bare_cpu * 1e6 / round_trips;
  state.counters["link_cpu_us"] = link_cpu * 1e6 / round_trips;
}
BENCHMARK(BM_RemoteRoundTrip)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(FullCount(5));

}  // namespace
}  // namespace tav::bench
