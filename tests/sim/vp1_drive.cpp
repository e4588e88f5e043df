/*
 * A reader thread polls the terminal's master side and a stop eventfd, and feeds the bytes it
 * reads one by one to Take, a state machine whose state lasts from one read to the next. Take
 * collects a telegram, echoes its sum and, once confirmed, lets Execute read or store a word or
 * open the block phase; Answer sends the result. The lock is held while a whole read is handled,
 * so settings made by other threads take effect between reads.
 */
#include "tests/sim/vp1_drive.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "runtime/exception.h"

namespace tav::sim {

namespace {

constexpr uint8_t kTelegramStart = ':';
constexpr uint8_t kConfirm = '!';
constexpr uint8_t kEndOfBlocks = 0x99;
constexpr size_t kTelegramSize = 7;

// The sum is kept modulo 100h: F0h and 20h give 10h.
uint8_t ByteSum(const std::string& bytes) {
  uint8_t sum = 0;
  for (char b : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(b));
  return sum;
}

}  // namespace

Vp1Drive::Vp1Drive(const std::string& link_path)
    : terminal_(link_path), stop_event_(eventfd(0, EFD_CLOEXEC)) {
  if (stop_event_ < 0) throw Exception("Vp1Drive: no event");
  reader_ = std::thread([this] { Run(); });
}

Vp1Drive::~Vp1Drive() {
  Stop();
  close(stop_event_);
}

void Vp1Drive::Hangup() {
  // The reader must be gone before the terminal it polls is hung up. Stored words and recorded
  // bytes can still be asked for afterwards.
  Stop();
  terminal_.Hangup();
}

void Vp1Drive::Stop() {
  // After Hangup the destructor comes here a second time, and a thread can be joined only once.
  if (!reader_.joinable()) return;
  const uint64_t one = 1;
  [[maybe_unused]] ssize_t written = write(stop_event_, &one, sizeof one);
  reader_.join();
}

void Vp1Drive::SetWord(uint32_t address, uint16_t word) {
  std::lock_guard guard(lock_);
  words_[address] = word;
}

uint16_t Vp1Drive::Word(uint32_t address) const {
  std::lock_guard guard(lock_);
  const auto found = words_.find(address);
  return found == words_.end() ? 0 : found->second;
}

void Vp1Drive::SetBlockSize(uint16_t size) {
  std::lock_guard guard(lock_);
  block_size_ = size;
}

void Vp1Drive::SetWrongEchoes(int count) {
  std::lock_guard guard(lock_);
  wrong_echoes_ = count;
}

void Vp1Drive::SetWrongSums(int count) {
  std::lock_guard guard(lock_);
  wrong_sums_ = count;
}

void Vp1Drive::SetSilent(bool silent) {
  std::lock_guard guard(lock_);
  silent_ = silent;
}

std::string Vp1Drive::BytesRead() const {
  std::lock_guard guard(lock_);
  return bytes_read_;
}

bool Vp1Drive::WaitForBytes(size_t count, int timeout_ms) const {
  std::unique_lock guard(lock_);
  // Counts from the drive's making, not from this call: a second 7-byte telegram after a confirmed
  // first one is complete at 15 bytes.
  return read_.wait_for(guard, std::chrono::milliseconds(timeout_ms),
                        [&] { return bytes_read_.size() >= count; });
}

std::vector<std::string> Vp1Drive::Blocks() const {
  std::lock_guard guard(lock_);
  return blocks_;
}

void Vp1Drive::Run() {
  pollfd waits[] = {{terminal_.Master(), POLLIN, 0}, {stop_event_, POLLIN, 0}};
  char bytes[512];
  while (true) {
    if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
    if (waits[1].revents) return;
    if (!waits[0].revents) continue;
    const ssize_t got = read(terminal_.Master(), bytes, sizeof bytes);
    if (got <= 0) continue;
    std::lock_guard guard(lock_);
    bytes_read_.append(bytes, static_cast<size_t>(got));
    read_.notify_all();
    // The bytes are recorded above but do not move the state: a telegram half read when silence
    // begins goes on from there when it ends.
    if (silent_) continue;
    for (ssize_t i = 0; i < got; ++i) Take(static_cast<uint8_t>(bytes[i]));
  }
}

void Vp1Drive::Take(uint8_t byte) {
  switch (state_) {
    case stIdle:
      if (byte != kTelegramStart) return;
      telegram_.assign(1, static_cast<char>(byte));
      state_ = stTelegram;
      return;
    case stTelegram: {
      telegram_ += static_cast<char>(byte);
      if (telegram_.size() < kTelegramSize) return;
      // Leaves out the ':'. Code 4, address 001234h and word 5678h add up to 118h, so the echo is
      // 18h.
      uint8_t echo = ByteSum(telegram_.substr(1));
      if (wrong_echoes_ > 0) {
        --wrong_echoes_;
        ++echo;
      }
      terminal_.Write(std::string(1, static_cast<char>(echo)));
      state_ = stConfirm;
      return;
    }
    case stConfirm:
      // Set before Execute, which moves on to stBlocks for codes 20 and 22; the other way round,
      // that would be overwritten.
      state_ = stIdle;  // 'U' or anything else gives the telegram up
      if (byte == kConfirm) Execute();
      return;
    case stBlocks:
      if (byte == kConfirm) {
        state_ = stBlockCount;
      } else {
        // Any byte but '!' ends the block phase, though only 0x99 is answered.
        state_ = stIdle;
        if (byte == kEndOfBlocks) terminal_.Write(std::string(1, '\0'));
      }
      return;
    case stBlockCount:
      block_count_ = byte;
      block_.clear();
      state_ = block_count_ > 0 ? stBlockData : stBlocks;
      // With no data byte to come, an empty block is answered at once; it is not added to blocks_.
      if (block_count_ == 0) terminal_.Write(std::string(2, '\0'));
      return;
    case stBlockData: {
      block_ += static_cast<char>(byte);
      if (block_.size() < block_count_) return;
      blocks_.push_back(block_);
      uint8_t sum = ByteSum(block_);
      if (wrong_sums_ > 0) {
        --wrong_sums_;
        ++sum;
      }
      // Data 01 02 FF adds up to 102h and is answered 00 02.
      terminal_.Write(std::string{'\0', static_cast<char>(sum)});
      state_ = stBlocks;
      return;
    }
  }
}

// Runs under the lock that Take's caller holds, so it uses words_ directly: Word() and SetWord()
// would lock again and hang.
void Vp1Drive::Execute() {
  const auto code = static_cast<uint8_t>(telegram_[1]);
  // The casts keep bytes from 80h up from being sign-extended: 01 23 C5 gives 0123C5h.
  const uint32_t address = static_cast<uint8_t>(telegram_[2]) << 16 |
                           static_cast<uint8_t>(telegram_[3]) << 8 |
                           static_cast<uint8_t>(telegram_[4]);
  const auto word = static_cast<uint16_t>(static_cast<uint8_t>(telegram_[5]) << 8 |
                                          static_cast<uint8_t>(telegram_[6]));
  uint16_t answer = 0;
  switch (code) {
    case 0: {
      // Looked up with find, so that reading an address does not create an entry for it.
      const auto found = words_.find(address);
      answer = found == words_.end() ? 0 : found->second;
      break;
    }
    case 4:
    case 6:
      words_[address] = word;
      break;
    case 20:
    case 22:
      answer = block_size_;
      state_ = stBlocks;
      break;
    default:
      break;
  }
  Answer(static_cast<uint8_t>(answer >> 8), static_cast<uint8_t>(answer));
}

// Word 12FFh goes out as 12 FF 11, as the sum 111h keeps its low byte. Wrong sums are drawn from
// the same count as those of blocks.
void Vp1Drive::Answer(uint8_t high, uint8_t low) {
  auto sum = static_cast<uint8_t>(high + low);
  if (wrong_sums_ > 0) {
    --wrong_sums_;
    ++sum;
  }
  terminal_.Write({static_cast<char>(high), static_cast<char>(low), static_cast<char>(sum)});
}

}  // namespace tav::sim
