#include "comm/gateway/vp1_protocol.h"

#include <algorithm>
#include <utility>

#include "comm/server/protocol_values.h"
#include "runtime/debug/debug_manager.h"

namespace tav {

namespace {

constexpr char kConfirm = '!';
constexpr char kGiveUp = 'U';
constexpr char kTelegramStart = ':';
constexpr char kEndOfBlocks = '\x99';
constexpr size_t kLineReset = 256;  // 'U' bytes that end whatever the drive was doing
constexpr uint8_t kFailed = 0xFF;
// A reply of 30 00 and the words read must fit a telegram.
constexpr uint8_t kMaxReadWords = 252;

// The identification reply: the layout of a Vesk version answer with protocol version 0x20, an
// address width of 3, a word size of 2, two address units per word, the largest telegram 255,
// four words 0, the flash base address 0x080000 and the name.
const std::string kIdentification =
    std::string("\x01\x00\x20\x03\x02\x02\xFF", 7) + std::string(10, '\0') + "\x08" +
    "VESK 1.0 GateWay";

// The Vesk codes served: the shortest request of each, the VP1 code that carries it out, and
// whether it answers "still working" first.
struct TCodeLayout {
  uint8_t code;
  size_t length;
  uint8_t vp1_code;
  bool busy_first;
};
constexpr TCodeLayout kLayouts[] = {
    {0x01, 1, 0, false},  {0x10, 4, 0, false},  {0x11, 6, 4, false}, {0x12, 6, 6, true},
    {0x20, 4, 12, true},  {0x21, 1, 9, false},  {0x22, 1, 255, false}, {0x23, 4, 8, true},
    {0x30, 5, 0, true},   {0x31, 4, 20, true},  {0x32, 4, 22, true},
};

uint8_t Byte(const std::string& bytes, size_t index) { return static_cast<uint8_t>(bytes[index]); }

uint8_t Sum(const std::string& bytes) {
  uint8_t sum = 0;
  for (char b : bytes) sum = static_cast<uint8_t>(sum + static_cast<uint8_t>(b));
  return sum;
}

}  // namespace

TVp1Protocol::TVp1Protocol(Writer write, Deliverer deliver)
    : write_(std::move(write)), deliver_(std::move(deliver)) {}

bool TVp1Protocol::Request(const std::string& request) {
  if (pending_) {
    // The last request never got its reply: make the drive drop whatever it was at.
    pending_ = false;
    state_ = stIdle;
    DebugWarning("Vp1Driver: protocol state error");
    if (!write_(std::string(kLineReset, kGiveUp))) return false;
  }
  if (request.empty()) return true;
  code_ = Byte(request, 0);
  pending_ = true;
  if (!Start(request)) {
    pending_ = false;
    state_ = stIdle;
    return false;
  }
  return true;
}

bool TVp1Protocol::Start(const std::string& request) {
  const auto layout = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                   [&](const TCodeLayout& l) { return l.code == code_; });
  if (layout == std::end(kLayouts)) return true;  // not served: no reply at all
  if (request.size() < layout->length) {
    Fail();
    return true;
  }
  if (code_ == 0x01) {
    pending_ = false;
    deliver_(kIdentification);
    return true;
  }
  // Address and word of the request, least significant byte first, where its layout has them.
  address_ = layout->length >= 4 ? static_cast<uint32_t>(BytesToInt64LE(request.substr(1), 3)) : 0;
  word_ = layout->length >= 6 ? static_cast<uint16_t>(BytesToInt64LE(request.substr(4), 2)) : 0;
  switch (code_) {
    case 0x30:
      read_count_ = Byte(request, 4);
      if (read_count_ > kMaxReadWords) {
        Fail();
        return true;
      }
      block_data_.clear();
      if (!NextRead()) return false;
      break;
    case 0x31:
    case 0x32:
      block_data_ = request.substr(4);
      [[fallthrough]];
    default:
      if (!SendTelegram(layout->vp1_code)) return false;
  }
  if (layout->busy_first) DeliverPending();
  return true;
}

bool TVp1Protocol::SendTelegram(uint8_t vp1_code) {
  const std::string telegram{kTelegramStart,
                             static_cast<char>(vp1_code),
                             static_cast<char>(address_ >> 16),
                             static_cast<char>(address_ >> 8),
                             static_cast<char>(address_),
                             static_cast<char>(word_ >> 8),
                             static_cast<char>(word_)};
  telegram_sum_ = Sum(telegram.substr(1));
  state_ = stEcho;
  return write_(telegram);
}

void TVp1Protocol::ReceiveByte(uint8_t byte) {
  bool written = true;
  switch (state_) {
    case stIdle:
      return;
    case stEcho:
      if (byte != telegram_sum_) {
        write_(std::string(1, kGiveUp));
        Fail();
        return;
      }
      state_ = stAnswerHigh;
      written = write_(std::string(1, kConfirm));
      break;
    case stAnswerHigh:
      first_ = byte;
      answer_sum_ = byte;
      state_ = stAnswerLow;
      return;
    case stAnswerLow:
      second_ = byte;
      answer_sum_ = static_cast<uint8_t>(answer_sum_ + byte);
      state_ = stAnswerSum;
      return;
    case stAnswerSum:
      state_ = stIdle;
      if (byte != answer_sum_) {
        Fail();
        return;
      }
      written = TelegramDone();
      break;
    case stBlockAck:
      if (byte != 0) {
        Fail();
        return;
      }
      state_ = stBlockSum;
      return;
    case stBlockSum:
      if (byte != block_sum_) {
        Fail();
        return;
      }
      written = NextBlock();
      break;
    case stEndAck:
      if (byte != 0) {
        Fail();
        return;
      }
      state_ = stIdle;
      Finish("");
      return;
  }
  if (!written) Fail();
}

bool TVp1Protocol::TelegramDone() {
  switch (code_) {
    case 0x10:
      Finish({static_cast<char>(second_), static_cast<char>(first_)});
      return true;
    case 0x30:
      block_data_ += static_cast<char>(second_);
      block_data_ += static_cast<char>(first_);
      return NextRead();
    case 0x31:
    case 0x32:
      block_size_ = static_cast<uint16_t>(first_ << 8 | second_);
      block_position_ = 0;
      return NextBlock();
    default:
      Finish("");
      return true;
  }
}

// Word by word from the request's address, until the bytes asked for are there.
bool TVp1Protocol::NextRead() {
  if (block_data_.size() >= read_count_) {
    Finish(block_data_);
    return true;
  }
  const bool written = SendTelegram(0);
  address_ = (address_ + 2) & 0xFFFFFF;
  return written;
}

bool TVp1Protocol::NextBlock() {
  if (block_position_ >= block_data_.size()) {
    state_ = stEndAck;
    return write_(std::string(1, kEndOfBlocks));
  }
  if (block_size_ == 0) {  // the data would never go
    state_ = stIdle;
    Fail();
    return true;
  }
  const size_t count = std::min<size_t>(block_size_, block_data_.size() - block_position_);
  const std::string block = block_data_.substr(block_position_, count);
  block_sum_ = Sum(block);
  block_position_ += block.size();
  state_ = stBlockAck;
  return write_(kConfirm + std::string(1, static_cast<char>(block.size())) + block);
}

void TVp1Protocol::Finish(const std::string& data) {
  pending_ = false;
  deliver_(std::string{static_cast<char>(code_), '\0'} + data);
}

void TVp1Protocol::Fail() {
  state_ = stIdle;
  pending_ = false;
  deliver_(std::string{static_cast<char>(code_), static_cast<char>(kFailed)});
}

void TVp1Protocol::DeliverPending() {
  if (pending_) deliver_(std::string{static_cast<char>(code_), '\1'});
}

}  // namespace tav
