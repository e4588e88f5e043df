/*
 * Runs a drive model behind a pseudo-terminal. On the reader thread, Run waits for bytes, Take
 * cuts them into frames and asks the model, and Reply writes each answer with the faults set.
 * lock_ guards the log, the faults and the pace, which other threads may use meanwhile; it is not
 * held while the model answers or the thread sleeps or writes. Stop must join the reader before
 * the terminal or the event is closed.
 */
#include "tests/sim/pty_transport.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "runtime/exception.h"

namespace tav::sim {

namespace {

constexpr char kStart = '\xA5';

uint8_t Sum(const std::string& bytes) {
  uint8_t sum = 0;
  for (char b : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(b));
  return sum;
}

}  // namespace

PtyTransport::PtyTransport(DriveModel& model, const std::string& link_path)
    : model_(model), terminal_(link_path), stop_event_(eventfd(0, EFD_CLOEXEC)) {
  if (stop_event_ < 0) throw Exception("PtyTransport: no event");
  // Started last, because Run uses the terminal and the event at once.
  reader_ = std::thread([this] { Run(); });
}

PtyTransport::~PtyTransport() {
  Stop();
  close(stop_event_);
}

std::string PtyTransport::Frame(const std::string& telegram) {
  // The length has one byte, so a telegram may hold at most 255. The telegram 01 02 becomes A5 02
  // 03 01 02.
  return std::string{kStart, static_cast<char>(telegram.size()), static_cast<char>(Sum(telegram))} +
         telegram;
}

void PtyTransport::WriteRaw(const std::string& bytes) { terminal_.Write(bytes); }

void PtyTransport::Hangup() {
  Stop();
  terminal_.Hangup();
}

void PtyTransport::SetBadChecksums(int count) {
  std::lock_guard guard(lock_);
  bad_checksums_ = count;
}

void PtyTransport::SetLeadingGarbage(const std::string& bytes) {
  std::lock_guard guard(lock_);
  leading_garbage_ = bytes;
}

void PtyTransport::SetSplitWrites(size_t piece, int pause_ms) {
  std::lock_guard guard(lock_);
  split_piece_ = piece;
  split_pause_ms_ = pause_ms;
}

std::vector<std::string> PtyTransport::Frames() const {
  std::lock_guard guard(lock_);
  return frames_;
}

void PtyTransport::Stop() {
  // Nothing is left to join when the destructor follows a Hangup.
  if (!reader_.joinable()) return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(stop_event_, &one, sizeof one);
  reader_.join();
}

void PtyTransport::Run() {
  pollfd waits[] = {{terminal_.Master(), POLLIN, 0}, {stop_event_, POLLIN, 0}};
  char bytes[512];
  while (true) {
    if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
    if (waits[1].revents) return;
    if (!waits[0].revents) continue;
    const ssize_t got = read(terminal_.Master(), bytes, sizeof bytes);
    if (got > 0) Take(bytes, static_cast<size_t>(got));
  }
}

void PtyTransport::Take(const char* bytes, size_t count) {
  // Only the first part of a request starts the clock; later parts find pending_ filled.
  if (pending_.empty() && count > 0) {
    std::lock_guard guard(lock_);
    pace_.RequestBegins();
  }
  pending_.append(bytes, count);
  while (true) {
    const size_t start = pending_.find(kStart);
    // Without a start byte, start is npos and the erase empties pending_.
    pending_.erase(0, start);  // bytes before a start byte are noise
    if (pending_.size() < 3) return;
    const size_t length = static_cast<uint8_t>(pending_[1]);
    // An unfinished frame stays in pending_ for the next read: A5 02 03 01 still lacks one byte.
    if (pending_.size() < 3 + length) return;
    const std::string frame = pending_.substr(0, 3 + length);
    pending_.erase(0, frame.size());
    const std::string telegram = frame.substr(3);
    {
      std::lock_guard guard(lock_);
      frames_.push_back(frame);
    }
    // A frame with a wrong sum is already logged and removed; it gets no reply and the search goes
    // on behind it.
    if (Sum(telegram) != static_cast<uint8_t>(frame[2])) continue;
    for (const DriveModel::Reply& reply : model_.Answer(telegram)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(reply.delay_ms));
      LinePace pace;
      {
        std::lock_guard guard(lock_);
        pace = pace_;
      }
      pace.WaitToReply(frame.size(), Frame(reply.telegram).size());
      Reply(reply.telegram);
    }
  }
}

void PtyTransport::SetLineSpeed(int baud) {
  std::lock_guard guard(lock_);
  pace_.SetBaud(baud);
}

void PtyTransport::Reply(const std::string& telegram) {
  std::string frame = Frame(telegram);
  size_t piece;
  int pause_ms;
  {
    std::lock_guard guard(lock_);
    if (bad_checksums_ > 0) {
      --bad_checksums_;
      // Done before the garbage goes in front, while index 2 is still the checksum.
      frame[2] = static_cast<char>(frame[2] + 1);
    }
    frame = leading_garbage_ + frame;
    piece = split_piece_;
    pause_ms = split_pause_ms_;
  }
  if (piece == 0) {
    terminal_.Write(frame);
    return;
  }
  // A frame of 7 bytes in pieces of 3 goes out as 3, 3 and 1, with two pauses.
  for (size_t at = 0; at < frame.size(); at += piece) {
    if (at > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    terminal_.Write(frame.substr(at, piece));
  }
}

}  // namespace tav::sim
