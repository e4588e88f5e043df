#pragma once
// A bare pseudo-terminal pair that carries given frames: the caller writes each request frame
// and reads its reply frame, which a thread on the other side writes once it has read the
// request, paced at a baud rate when one is given.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/round_trip_lines.h"
#include "tests/sim/line_pace.h"
#include "tests/sim/pseudo_terminal.h"

namespace tav::bench {

// A request frame and the reply frame that answers it.
using FramePair = std::pair<std::string, std::string>;

class BareFrameLine {
 public:
  explicit BareFrameLine(std::vector<FramePair> frames, int baud = 0)
      : frames_(std::move(frames)),
        pace_(baud),
        program_(open(line_.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK)),
        stop_(eventfd(0, 0)),
        drive_([this] { Answer(); }) {}
  ~BareFrameLine() {
    const uint64_t one = 1;
    benchmark::DoNotOptimize(write(stop_, &one, sizeof one));
    drive_.join();
    close(stop_);
    close(program_);
  }
  BareFrameLine(const BareFrameLine&) = delete;
  BareFrameLine& operator=(const BareFrameLine&) = delete;

  void Transfer() {
    std::string reply;
    for (const auto& [request, expected] : frames_) {
      benchmark::DoNotOptimize(write(program_, request.data(), request.size()));
      reply.resize(expected.size());
      ReadFully(program_, reply.data(), reply.size());
    }
  }

 private:
  void Answer() {
    if (frames_.empty()) return;  // nothing will come
    std::string request;
    while (true) {
      for (const auto& [expected, reply] : frames_) {
        request.resize(expected.size());
        if (!ReadFully(line_.Master(), request.data(), 1, stop_)) return;
        pace_.RequestBegins();
        if (!ReadFully(line_.Master(), request.data() + 1, request.size() - 1, stop_)) return;
        pace_.WaitToReply(request.size(), reply.size());
        benchmark::DoNotOptimize(write(line_.Master(), reply.data(), reply.size()));
      }
    }
  }

  const std::vector<FramePair> frames_;
  sim::LinePace pace_;
  sim::PseudoTerminal line_;
  const int program_;
  const int stop_;
  std::thread drive_;
};

}  // namespace tav::bench
