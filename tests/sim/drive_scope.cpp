/*
 * Simulates an oscilloscope whose time moves when it is told to, not by itself. Answer decodes a
 * request under lock_ and passes it to Read, Write or Control, which report, set up channels,
 * triggers and timing, or start and stop a recording. Advancing takes the samples that fall due,
 * looks for the trigger and at the end lays the recording into the RAM of the DriveMemory. Events
 * raised on the way wait in events_ until Flush hands them to OnEvent outside the lock, so a
 * public method that can raise one ends with Flush.
 */
#include "tests/sim/drive_scope.h"

#include <algorithm>
#include <bit>

#include "tests/sim/drive_memory.h"
#include "tests/sim/little_endian.h"
#include "tests/sim/scope_waveforms.h"
#include "tests/sim/telegram_reply.h"

namespace tav::sim {

namespace {

constexpr uint8_t kBadRequest = 0x02;
constexpr uint16_t kDataReady = 0x01;
constexpr uint16_t kRunning = 0x02;
constexpr uint16_t kSampling = 0x04;
constexpr uint16_t kDataHeld = 0x08;
constexpr uint16_t kNoTrigger = 0x01;  // trigger mode bits
constexpr uint16_t kAllTriggers = 0x04;
constexpr uint16_t kNoSource = 0xFFFF;

// The raw value as a signed number of its size; a bit source as 0 or 1.
int64_t Signed(uint32_t raw, int size) {
  if (size <= 0 || size >= 4) return static_cast<int32_t>(raw);
  // Puts the value's top bit at bit 63 and shifts back with the sign, dropping any higher bytes:
  // 0xFFFE of two bytes is shifted by 48 and gives -2.
  const int shift = 64 - 8 * size;
  return static_cast<int64_t>(static_cast<uint64_t>(raw) << shift) >> shift;
}

// The bytes of a size code (1 shl size), 0 for a code that is none.
int SizeOfCode(uint8_t code) {
  // Code 0x02 is one byte, 0x04 two and 0x10 four. 0x01 gives 0 here; WriteTrigger takes it for a
  // single bit.
  const int size = std::countr_zero(static_cast<unsigned>(code));
  return std::popcount(code) == 1 && size >= 1 && size <= 6 ? size : 0;
}

// Whether the event of a trigger holds at a sample, edges against the sample before it.
bool EventHolds(uint8_t event, int64_t before, int64_t now, int64_t level) {
  // The level itself belongs to the upper side: with level 10, going from 9 to 10 rises, 10 to 11
  // does not, and 10 to 9 falls.
  const bool rising = before < level && now >= level;
  const bool falling = before >= level && now < level;
  switch (event) {
    case 0x10:
      return rising;
    case 0x01:
      return falling;
    case 0x11:
      return rising || falling;
    case 0x08:
      return now > level;
    case 0x02:
      return now < level;
    case 0x0C:
      return now >= level;
    case 0x06:
      return now <= level;
    case 0x04:
      return now == level;
    case 0x40:
      return now != 0;
    case 0x20:
      return now == 0;
    default:
      return false;
  }
}

}  // namespace

DriveScope::DriveScope(DriveMemory& memory) : memory_(memory) {
  for (Channel& channel : channels_) channel.source.id = kNoSource;
  for (Trigger& trigger : triggers_) trigger.source.id = kNoSource;
}

std::optional<std::string> DriveScope::Answer(const std::string& request) {
  std::string reply;
  {
    std::lock_guard guard(lock_);
    if (request.size() < 2) return RefusedReply(request, kBadRequest);
    const auto code = static_cast<uint8_t>(request[0]);
    auto fault = faults_.find({code, static_cast<uint8_t>(request[1])});
    if (fault != faults_.end()) {
      const uint8_t status = fault->second.status;
      // A count of 2 spoils two requests of this code and sub-code; the third is handled as usual.
      // The status is copied first because the erase ends the entry.
      if (--fault->second.count == 0) faults_.erase(fault);
      if (status == kNoAnswer) return std::nullopt;
      return RefusedReply(request, status);
    }
    // The handlers read bytes and pick channels with at(), so a request that is too short or names
    // a channel that is not there ends here as refused.
    try {
      reply = code == kRead ? Read(request) : code == kWrite ? Write(request) : Control(request);
    } catch (const std::out_of_range&) {
      reply = RefusedReply(request, kBadRequest);
    }
  }
  Flush();
  return reply;
}

std::string DriveScope::Read(const std::string& request) {
  const auto sub_code = static_cast<uint8_t>(request[1]);
  if (const auto given = read_answers_.find(sub_code); given != read_answers_.end()) {
    return DoneReply(request, given->second);
  }
  switch (sub_code) {
    case 0x01:
      return DoneReply(request, LittleEndian(trigger_mode_, 2));
    case 0x02:
      return DoneReply(request,
                       LittleEndian(divider_, 2) + LittleEndian(static_cast<uint16_t>(delay_), 2));
    case 0x03:
      return DoneReply(request, LittleEndian(samples_, 2));
    case 0x20:
      // Moves time first, so a recording that ends in this step already shows as data ready in
      // this reply.
      AdvanceLocked(advance_per_status_read_);
      return DoneReply(request, LittleEndian(status_, 2));
    case 0x21:
      return DoneReply(request, LittleEndian(description_.time_base_ns, 4) +
                                    LittleEndian(description_.max_buf_size, 2) +
                                    LittleEndian(description_.channels, 1) +
                                    LittleEndian(description_.triggers, 1));
    case 0x22:
      return DoneReply(request, LittleEndian(description_.version, 2));
    case 0x23:
      return DoneReply(request, LittleEndian(ring_start_, 2));
    case 0x24:
      return DoneReply(request, LittleEndian(static_cast<uint16_t>(trigger_position_), 2));
    case 0x25:
      return DoneReply(request, LittleEndian(valid_count_, 2));
    case 0x26:
      return DoneReply(request, LittleEndian(description_.time_base_ns, 4));
    case 0x42: {
      std::string upids;
      for (int c = 0; c < description_.channels; ++c) {
        const Channel& channel = channels_[static_cast<size_t>(c)];
        const bool by_upid = channel.on && !channel.source.by_address;
        upids += LittleEndian(by_upid ? channel.source.id : kNoSource, 2);
      }
      return DoneReply(request, upids);
    }
    case 0x60: {
      const auto channel = static_cast<uint8_t>(request.at(2));
      // CompleteLocked writes to the same address; the two formulas must change together.
      return DoneReply(request,
                       LittleEndian(kBufferBase + channel * kBufferStride, address_width_));
    }
    case 0x81: {
      std::string records;
      for (int k = 0; k < description_.triggers; ++k) {
        const Trigger& trigger = triggers_[static_cast<size_t>(k)];
        records += LittleEndian(trigger.event, 1) + '\0' +
                   LittleEndian(trigger.source.by_address ? kNoSource : trigger.source.id, 2) +
                   LittleEndian(static_cast<uint32_t>(trigger.level), 4);
      }
      return DoneReply(request, records);
    }
    default:
      return RefusedReply(request, kBadRequest);
  }
}

std::string DriveScope::Write(const std::string& request) {
  switch (static_cast<uint8_t>(request[1])) {
    case 0x01:
      trigger_mode_ = static_cast<uint8_t>(request.at(2));
      return DoneReply(request);
    case 0x02:
      divider_ = static_cast<uint16_t>(ReadLittleEndian(request, 2, 2));
      delay_ = static_cast<int16_t>(ReadLittleEndian(request, 4, 2));
      return DoneReply(request);
    case 0x03:
      samples_ = static_cast<uint16_t>(ReadLittleEndian(request, 2, 2));
      return DoneReply(request);
    case 0x40:
      return EnableChannel(request);
    case 0x41: {
      Source& source = channels_.at(static_cast<uint8_t>(request.at(2))).source;
      source.by_address = true;
      // The address lies between the channel number and the last byte, which is not part of it: a
      // request of 7 bytes has an address of 3.
      source.id = static_cast<uint32_t>(ReadLittleEndian(request, 3, request.size() - 4));
      return DoneReply(request);
    }
    case 0x42: {
      Source& source = channels_.at(static_cast<uint8_t>(request.at(2))).source;
      source.by_address = false;
      source.id = static_cast<uint32_t>(ReadLittleEndian(request, 3, 2));
      return DoneReply(request);
    }
    case 0x80:
    case 0x81:
      return WriteTrigger(request);
    default:
      return RefusedReply(request, kBadRequest);
  }
}

std::string DriveScope::EnableChannel(const std::string& request) {
  const auto mask = static_cast<uint8_t>(request.at(2));
  const auto setting = static_cast<uint8_t>(request.at(3));
  // The mask names one channel by its bit, 0x04 being channel 2, and a setting of 0x84 switches it
  // on with two bytes per sample.
  if (std::popcount(mask) != 1) return RefusedReply(request, kBadRequest);
  Channel& channel = channels_.at(static_cast<size_t>(std::countr_zero(mask)));
  if (!(setting & 0x80)) {
    channel.on = false;
    return DoneReply(request);
  }
  const int size = SizeOfCode(setting & 0x7F);
  if (size == 0) return RefusedReply(request, kBadRequest);
  int bytes = size;
  // The channel's own former size is left out, so it can be enabled again with another one. With
  // 1000 samples, a four-byte channel already on and a new two-byte one need 6000 bytes. Write 03h
  // makes no such check, so the sample count belongs before the channels.
  for (const Channel& other : channels_) {
    if (other.on && &other != &channel) bytes += other.source.size;
  }
  if (bytes * samples_ > description_.max_buf_size) {
    return RefusedReply(request, kSamplingTooLarge);
  }
  channel.on = true;
  channel.source.size = size;
  return DoneReply(request);
}

std::string DriveScope::WriteTrigger(const std::string& request) {
  Trigger& trigger = triggers_.at(static_cast<uint8_t>(request.at(2)));
  trigger.event = static_cast<uint8_t>(request.at(3));
  Source& source = trigger.source;
  if (!(trigger.event & 0x80)) {
    source = Source{};
    source.id = kNoSource;
    return DoneReply(request);
  }
  if (static_cast<uint8_t>(request[1]) == 0x81) {  // by UPID, then a level of the rest's size
    source.by_address = false;
    source.id = static_cast<uint32_t>(ReadLittleEndian(request, 4, 2));
    // Code, sub-code, trigger, event and UPID take 6 bytes, so a request of 8 has a two-byte
    // level. No level at all makes a source that is tested as 0 or not 0.
    source.size = static_cast<int>(request.size()) - 6;
    if (source.size < 0 || source.size > 4)
      return RefusedReply(request, kBadRequest);
    trigger.level = static_cast<int32_t>(Signed(
        static_cast<uint32_t>(
            source.size > 0 ? ReadLittleEndian(request, 6, static_cast<size_t>(source.size)) : 0),
        source.size));
    return DoneReply(request);
  }
  // By address: a BOOL16 word's bit, or a level of the size code's size.
  const auto code = static_cast<uint8_t>(request.at(4));
  source.by_address = true;
  source.size = code == 0x01 ? 0 : SizeOfCode(code);
  if (code != 0x01 && (source.size == 0 || source.size > 4 ||
                       request.size() < 8 + static_cast<size_t>(source.size))) {
    return RefusedReply(request, kBadRequest);
  }
  const size_t tail = code == 0x01 ? 1 : static_cast<size_t>(source.size);
  // No field tells the address size; it is what remains after 5 leading bytes and the tail. A
  // request of 10 bytes with size code 0x04 has a two-byte level and so a 3-byte address.
  const size_t address_bytes = request.size() - 5 - tail;
  source.id = static_cast<uint32_t>(ReadLittleEndian(request, 5, address_bytes));
  if (code == 0x01) {
    source.bit = static_cast<uint8_t>(request.at(5 + address_bytes));
  } else {
    trigger.level = static_cast<int32_t>(Signed(
        static_cast<uint32_t>(ReadLittleEndian(request, 5 + address_bytes, tail)), source.size));
  }
  return DoneReply(request);
}

std::string DriveScope::Control(const std::string& request) {
  switch (static_cast<uint8_t>(request[1])) {
    case 0x00:
      // A negative delay is the number of samples wanted before the trigger, and the recording
      // cannot hold more than its own length: delay -100 with 50 samples is refused.
      if (delay_ < 0 && -delay_ > samples_) {
        return RefusedReply(request, kPretriggerTooLarge);
      }
      StartLocked();
      return DoneReply(request);
    case 0x01:
      phase_ = Phase::kIdle;
      status_ = 0;
      return DoneReply(request);
    case 0x03:
      StopLocked();
      return DoneReply(request);
    default:
      return RefusedReply(request, kBadRequest);
  }
}

void DriveScope::StartLocked() {
  phase_ = Phase::kArmed;
  status_ = kRunning;
  start_ = now_;
  taken_ = 0;
  first_ = 0;
}

void DriveScope::StopLocked() {
  if (phase_ == Phase::kRecording) {
    // Keeps the samples from first_ on; while a positive delay has not run out there are none yet.
    // No completion event is sent.
    CompleteLocked(taken_ > first_ ? taken_ - first_ : 0, false);
  } else {
    phase_ = Phase::kIdle;
    // An armed scope ends without data. One already idle keeps its data flags, so a finished
    // recording can still be read.
    status_ &= static_cast<uint16_t>(~(kRunning | kSampling));
  }
}

void DriveScope::AdvanceLocked(uint64_t increments) {
  for (uint64_t i = 0; i < increments; ++i) {
    const uint64_t divider = divider_ == 0 ? 1 : divider_;
    // Sample k falls on start_ + k * divider, so divider 4 from 100 samples at 100, 104 and 108.
    // The test is for equality, so the divider must stay the same while a recording runs.
    if (phase_ != Phase::kIdle && now_ == start_ + taken_ * divider) SampleLocked();
    ++now_;
  }
}

void DriveScope::SampleLocked() {
  const uint64_t k = taken_++;
  if (phase_ == Phase::kArmed) {
    const uint64_t before = delay_ < 0 ? static_cast<uint64_t>(-delay_) : 0;
    // With delay -20 the trigger is not looked at before sample 20, when 20 earlier samples exist.
    if (k < before || !ConditionLocked(k)) return;
    phase_ = Phase::kRecording;
    status_ |= kSampling;
    // A negative delay wraps in unsigned arithmetic and comes out right because k is at least that
    // large: a trigger at sample 50 gives first_ 30 for delay -20 and 60 for delay 10.
    first_ = k + static_cast<uint64_t>(static_cast<int64_t>(delay_));
    events_.push_back({static_cast<char>(kEvent), '\0'});
  }
  const uint64_t length =
      forced_valid_count_ ? std::min<uint64_t>(*forced_valid_count_, samples_) : samples_;
  // Also reached by the trigger's own sample, which may already be past the end, as with delay
  // -100 and 100 samples. Delay -20, 100 samples and a trigger at 50 end with sample 129.
  if (phase_ == Phase::kRecording && k + 1 >= first_ + length) CompleteLocked(length, true);
}

uint32_t DriveScope::ValueAt(const Source& source, uint64_t k) const {
  // No value is stored when its sample is taken; it is worked out from the increment the sample
  // fell on. That lets the trigger look one sample back and CompleteLocked fetch the whole
  // recording at the end.
  const uint64_t n = start_ + k * (divider_ == 0 ? 1 : divider_);
  return source.by_address ? WaveformOfAddress(source.id, n)
                           : WaveformOfUPID(static_cast<uint16_t>(source.id), n);
}

bool DriveScope::ConditionLocked(uint64_t k) const {
  if (trigger_mode_ & kNoTrigger) return true;
  bool any = false;
  bool all = true;
  bool some_on = false;
  for (int t = 0; t < description_.triggers; ++t) {
    const Trigger& trigger = triggers_[static_cast<size_t>(t)];
    if (!(trigger.event & 0x80)) continue;
    some_on = true;
    const Source& source = trigger.source;
    const auto value = [&](uint64_t sample) -> int64_t {
      const uint32_t raw = ValueAt(source, sample);
      if (source.size == 0) return source.by_address ? (raw >> source.bit) & 1 : raw != 0;
      return Signed(raw, source.size);
    };
    const int64_t level = source.size == 0 ? 1 : trigger.level;
    // The first sample has no edge.
    const bool holds = EventHolds(trigger.event & 0x7F, value(k > 0 ? k - 1 : k), value(k), level);
    any = any || holds;
    all = all && holds;
  }
  // With no trigger on, any would stay false and the scope would wait forever, so the first sample
  // tested starts the recording.
  if (!some_on) return true;
  return (trigger_mode_ & kAllTriggers) ? all : any;
}

// The recording's samples in time order, laid as rings of the valid count into RAM.
void DriveScope::CompleteLocked(uint64_t valid, bool tell) {
  phase_ = Phase::kIdle;
  valid_count_ = static_cast<uint16_t>(valid);
  // Counted from the recording's first sample: delay -20 puts the trigger at 20, and a delay of 10
  // gives -10.
  trigger_position_ = static_cast<int16_t>(-delay_);
  // A full recording starts where a ring written sample by sample would have it: first_ 130 with
  // 100 samples is slot 30. A shorter one starts at slot 0, unless a test forces the slot.
  ring_start_ = forced_ring_start_  ? *forced_ring_start_
                : valid == samples_ ? static_cast<uint16_t>(first_ % samples_)
                                    : 0;
  for (int c = 0; c < description_.channels; ++c) {
    const Channel& channel = channels_[static_cast<size_t>(c)];
    std::vector<uint32_t>& values = recordings_[static_cast<size_t>(c)];
    values.clear();
    if (!channel.on) continue;
    // Slots past the valid count keep the fill, so reading too far shows.
    std::string ring(static_cast<size_t>(channel.source.size) * samples_, kStale);
    for (uint64_t i = 0; i < valid; ++i) {
      values.push_back(ValueAt(channel.source, first_ + i));
      // Wraps at the valid count, not at samples_: with start 30 and 100 valid, sample 70 lands in
      // slot 0.
      const size_t slot = (ring_start_ + i) % valid;
      ring.replace(slot * static_cast<size_t>(channel.source.size),
                   static_cast<size_t>(channel.source.size),
                   LittleEndian(values.back(), channel.source.size));
    }
    memory_.SetRam(kBufferBase + static_cast<uint32_t>(c) * kBufferStride, ring);
  }
  status_ = valid > 0 ? kDataReady | kDataHeld : 0;
  if (tell) events_.push_back({static_cast<char>(kEvent), '\x02'});
}

void DriveScope::Flush() {
  std::vector<std::string> events;
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard guard(lock_);
    // Swapped out under the lock and sent after it, so a sink may call the scope again without a
    // deadlock. Without a sink they are dropped.
    events.swap(events_);
    sink = OnEvent;
  }
  if (!sink) return;
  for (const std::string& event : events) sink(event);
}

void DriveScope::SetLayout(const DriveLayout& layout) {
  std::lock_guard guard(lock_);
  address_width_ = layout.address_width;
}

void DriveScope::SetDescription(const Description& description) {
  std::lock_guard guard(lock_);
  description_ = description;
}

void DriveScope::SetChannel(int channel, uint16_t upid, int size) {
  std::lock_guard guard(lock_);
  Channel& entry = channels_.at(static_cast<size_t>(channel));
  entry.on = upid != kNoSource;
  entry.source = Source{};
  entry.source.id = upid;
  entry.source.size = size;
}

void DriveScope::SetTiming(uint16_t divider, int16_t delay, uint16_t samples) {
  std::lock_guard guard(lock_);
  divider_ = divider;
  delay_ = delay;
  samples_ = samples;
}

void DriveScope::SetTriggerMode(uint16_t mode) {
  std::lock_guard guard(lock_);
  trigger_mode_ = mode;
}

void DriveScope::SetTrigger(int trigger, uint8_t event, uint16_t upid, int32_t level, int size) {
  std::lock_guard guard(lock_);
  Trigger& entry = triggers_.at(static_cast<size_t>(trigger));
  // Bit 7 must be set for the trigger to count, so 0x90 is a rising edge that is on.
  entry.event = event;
  entry.source = Source{};
  entry.source.id = upid;
  entry.source.size = size;
  entry.level = level;
}

void DriveScope::Start() {
  {
    std::lock_guard guard(lock_);
    StartLocked();
  }
  Flush();
}

void DriveScope::Stop() {
  {
    std::lock_guard guard(lock_);
    StopLocked();
  }
  Flush();
}

void DriveScope::Advance(uint64_t increments) {
  {
    std::lock_guard guard(lock_);
    AdvanceLocked(increments);
  }
  Flush();
}

void DriveScope::AdvanceMilliseconds(uint64_t ms) {
  {
    std::lock_guard guard(lock_);
    // Whole increments only: 1 ms at 50000 ns is 20, at 300000 ns 3, and the rest is not carried
    // to the next call.
    if (description_.time_base_ns > 0) AdvanceLocked(ms * 1000000 / description_.time_base_ns);
  }
  Flush();
}

void DriveScope::SetAdvancePerStatusRead(uint64_t increments) {
  std::lock_guard guard(lock_);
  advance_per_status_read_ = increments;
}

void DriveScope::ChangeTimeBase(uint32_t time_base_ns) {
  {
    std::lock_guard guard(lock_);
    description_.time_base_ns = time_base_ns;
    events_.push_back(std::string{static_cast<char>(kEvent), '\x03'} +
                      LittleEndian(time_base_ns, 4));
  }
  Flush();
}

void DriveScope::Fail(uint8_t code, uint8_t sub_code, uint8_t status, int count) {
  std::lock_guard guard(lock_);
  faults_[{code, sub_code}] = {status, count};
}

void DriveScope::SetReadAnswer(uint8_t sub_code, const std::string& data) {
  std::lock_guard guard(lock_);
  read_answers_[sub_code] = data;
}

void DriveScope::ClearReadAnswers() {
  std::lock_guard guard(lock_);
  read_answers_.clear();
}

void DriveScope::SetRingStart(std::optional<uint16_t> ring_start) {
  std::lock_guard guard(lock_);
  forced_ring_start_ = ring_start;
}

void DriveScope::SetValidCount(std::optional<uint16_t> valid_count) {
  std::lock_guard guard(lock_);
  forced_valid_count_ = valid_count;
}

uint16_t DriveScope::StatusWord() const {
  std::lock_guard guard(lock_);
  return status_;
}

uint64_t DriveScope::Now() const {
  std::lock_guard guard(lock_);
  return now_;
}

std::vector<uint32_t> DriveScope::Recording(int channel) const {
  std::lock_guard guard(lock_);
  // Values in time order and in full 32 bits, while the RAM holds them in ring order, cut to the
  // channel's size.
  return recordings_.at(static_cast<size_t>(channel));
}

}  // namespace tav::sim
