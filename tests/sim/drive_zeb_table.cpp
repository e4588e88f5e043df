/*
 * Simulates a position table that a client reads and changes through telegrams whose second byte
 * picks the operation. Answer looks for a planted fault first, then for a canned answer, and last
 * calls Run, which works on the table and the recorded state. Header and entries live in the
 * drive's memory and not in members, so the entry count is read anew from the header image at each
 * use. Public methods that touch the state take the lock and the private helpers expect it held;
 * the mutex is not recursive, so no locked part may call a public method that locks.
 */
#include "tests/sim/drive_zeb_table.h"

#include <algorithm>
#include <stdexcept>

#include "tests/sim/drive_memory.h"
#include "tests/sim/little_endian.h"
#include "tests/sim/telegram_reply.h"

namespace tav::sim {

namespace {

// Two words of 2 bytes and the 16-byte name come before the count in the header image.
constexpr int kCountOffset = 20;

// Cuts or zero-fills the text to exactly size bytes, so that the fields after it keep their
// offsets: "Step" in 16 bytes is four letters and twelve zeros, and a name of 20 letters loses its
// last four.
std::string Padded(const std::string& text, size_t size) {
  std::string padded = text.substr(0, size);
  padded.resize(size, '\0');
  return padded;
}

}  // namespace

// The widths add up to 2+2+16+2+2+4+2+4+2+2+2 = 40, which is kHeaderSize, and the count lands at
// kCountOffset; a changed width moves both. The signed orientation goes through uint16_t, so -90
// is sent as FFA6h.
std::string DriveZebTable::HeaderImage(const Header& header, uint16_t count) {
  return LittleEndian(2, 2) + LittleEndian(header.version, 2) + Padded(header.name, 16) + LittleEndian(count, 2) +
         LittleEndian(header.voltage, 2) + LittleEndian(header.payload, 4) +
         LittleEndian(static_cast<uint16_t>(header.orientation), 2) + LittleEndian(header.ext_force, 4) +
         LittleEndian(header.p_gain, 2) + LittleEndian(header.d_gain, 2) + LittleEndian(header.i_gain, 2);
}

std::string DriveZebTable::EntryImage(uint16_t type, const std::string& caption, int32_t value,
                                      int32_t extra, uint16_t speed) {
  // These fields take 2 + 16 + 4 + 4 + 2 = 28 bytes; the padding below adds twelve zeros.
  std::string image = LittleEndian(type, 2) + Padded(caption, 16) + LittleEndian(static_cast<uint32_t>(value), 4) +
                      LittleEndian(static_cast<uint32_t>(extra), 4) + LittleEndian(speed, 2);
  return Padded(image, kEntrySize);
}

std::string DriveZebTable::StatusImage(const Status& status) {
  return LittleEndian(status.controller_state, 2) + LittleEndian(static_cast<uint32_t>(status.target_pos), 4) +
         LittleEndian(static_cast<uint32_t>(status.demand_pos), 4) +
         LittleEndian(static_cast<uint32_t>(status.actual_pos), 4) + LittleEndian(status.actual_cmd, 2) +
         LittleEndian(status.status_flags, 2) + LittleEndian(status.io_state, 2) + LittleEndian(status.info_code, 2) +
         LittleEndian(status.cycle_time, 4) + LittleEndian(status.ext_flags, 2);
}

// Gives the reply, or nullopt where the drive is to stay silent. A fault or a canned answer ends
// the request before Run, so such a request changes nothing in the table.
std::optional<std::string> DriveZebTable::Answer(const std::string& request) {
  if (request.size() < 2) return RefusedReply(request, kBadRequest);
  const auto sub_code = static_cast<uint8_t>(request[1]);
  std::lock_guard guard(lock_);
  auto fault = faults_.find(sub_code);
  if (fault != faults_.end()) {
    // Copied out first, because the erase below makes the iterator invalid.
    const uint8_t status = fault->second.status;
    // The fault is used up by the request that brings its count to zero: with a count of 2, two
    // requests fail and the third is handled normally.
    if (--fault->second.count == 0) faults_.erase(fault);
    if (status == kNoAnswer) return std::nullopt;
    return RefusedReply(request, status);
  }
  // A start or write under a sub-code with a canned answer is acknowledged but not recorded.
  auto answer = answers_.find(sub_code);
  if (answer != answers_.end()) return DoneReply(request, answer->second);
  // An out_of_range from a read beyond the request's end becomes a refusal and does not leave
  // Answer as an exception.
  try {
    return Run(request);
  } catch (const std::out_of_range&) {
    return RefusedReply(request, kBadRequest);
  }
}

// Under the lock.
std::string DriveZebTable::Run(const std::string& request) {
  // Without the command byte, the sub-code is data[0] and its arguments start at data[1]. Answer
  // has checked for both bytes, so data is not empty.
  const std::string data = request.substr(1);
  const auto word = [&data](size_t at) {
    return static_cast<uint16_t>(ReadLittleEndian(data, at, 2));
  };
  switch (static_cast<uint8_t>(data[0])) {
    case 0x01:
      return DoneReply(request, memory_.Ram(kAddress, kHeaderSize));
    case 0x02: {
      const uint16_t number = word(1);
      // Entry numbers start at 1; 0 and numbers past the header's count fall through to the
      // refusal at the end.
      if (number < 1 || number > Count()) break;
      return DoneReply(request, EntryAt(number));
    }
    case 0x03:
      return DoneReply(request, StatusImage(status_));
    case 0x04:
      return DoneReply(request, LittleEndian(control_word_, 2));
    case 0x06:
      return DoneReply(request, motor_data_);
    case 0x11: {
      std::string header = data.substr(1, kHeaderSize);
      if (header.size() != kHeaderSize) break;
      const uint16_t count = static_cast<uint16_t>(ReadLittleEndian(header, kCountOffset, 2));
      if (count > kMaxEntries) break;
      // The entries that the table gains are "NOP".
      for (int number = Count() + 1; number <= count; ++number) SetEntry(number, EntryImage(0, ""));
      // Comes after the loop, which needs the old count still in RAM to know which entries are
      // new: going from 3 to 5 blanks entries 4 and 5. A smaller count leaves the bytes of the
      // dropped entries in place, and they are blanked if the table grows again.
      SetHeader(header);
      return DoneReply(request);
    }
    case 0x12: {
      const uint16_t number = word(1);
      // Sub-code, number and image take 1 + 2 + 40 = 43 bytes. An entry write cannot lengthen the
      // table; the header write has to raise the count first.
      if (number < 1 || number > Count() || data.size() < 3 + kEntrySize) break;
      SetEntry(number, data.substr(3, kEntrySize));
      return DoneReply(request);
    }
    case 0x14:
      control_word_ = word(1);
      return DoneReply(request);
    case 0x15:
      for (int slot = 0; slot < kSequenceSlots; ++slot) sequence_.at(slot) = word(1 + 2 * slot);
      return DoneReply(request);
    case 0x20: {
      const uint16_t number = word(1);
      if (number < 1 || number > Count()) break;
      started_.push_back(number);
      // Starting a command only records it and shows its number; the positions in the status stay
      // as they were set.
      status_.actual_cmd = number;
      return DoneReply(request);
    }
    case 0x22:
      jogs_.push_back(static_cast<int32_t>(ReadLittleEndian(data, 1, 4)));
      return DoneReply(request);
    default:
      break;
  }
  return RefusedReply(request, kBadRequest);
}

// A block write to RAM can leave any 16-bit count in the header, so the value is capped here: 300
// counts as 256.
int DriveZebTable::Count() const {
  const std::string header = memory_.Ram(kAddress, kHeaderSize);
  return std::min(static_cast<int>(ReadLittleEndian(header, kCountOffset, 2)), kMaxEntries);
}

void DriveZebTable::SetHeader(const std::string& header) { memory_.SetRam(kAddress, header); }

// Entry 1 follows the header at offset 40, entry 3 lies at 40 + 2 * 40 = 120. The padding to a
// full entry keeps a short image from leaving old bytes behind and a long one from running into
// the next entry.
void DriveZebTable::SetEntry(int number, const std::string& image) {
  memory_.SetRam(kAddress, Padded(image, kEntrySize),
                 static_cast<uint64_t>(kHeaderSize + (number - 1) * kEntrySize));
}

std::string DriveZebTable::EntryAt(int number) const {
  return memory_.Ram(kAddress, kEntrySize,
                     static_cast<uint64_t>(kHeaderSize + (number - 1) * kEntrySize));
}

void DriveZebTable::SetTable(const Header& header, const std::vector<std::string>& entries) {
  std::lock_guard guard(lock_);
  const int count = std::min(static_cast<int>(entries.size()), kMaxEntries);
  for (int number = 1; number <= count; ++number) SetEntry(number, entries[number - 1]);
  SetHeader(HeaderImage(header, static_cast<uint16_t>(count)));
}

// Takes no lock itself, since each setter it calls does. The numbers fit together: entry 1 goes to
// 500000, and entry 2, shown as running, steps back by 100000, hence the target of 400000 with the
// slider still on its way at 412250.
void DriveZebTable::Preset() {
  Header header;
  header.name = "My Axis";
  header.voltage = 7200;
  header.payload = 500;
  header.orientation = -90;
  header.ext_force = 20;
  header.p_gain = 120;
  header.d_gain = 30;
  header.i_gain = 4;
  std::vector<std::string> entries(kMaxEntries, EntryImage(0, ""));
  entries[0] = EntryImage(1, "Go Out", 500000, 0, 100);
  entries[1] = EntryImage(2, "Step", -100000, 250, 50);
  entries[2] = EntryImage(3, "Press", 200000, 1500);
  SetTable(header, entries);
  Status status;
  status.controller_state = 8;
  status.target_pos = 400000;
  status.demand_pos = 412300;
  status.actual_pos = 412250;
  status.actual_cmd = 2;
  status.status_flags = 0x06;  // homed, command active
  status.cycle_time = 1520;
  SetStatus(status);
  SetMotorData(1500, 230, 3000);
  SetControlWord(0x0C);  // PC control, /Stop
}

void DriveZebTable::SetStatus(const Status& status) {
  std::lock_guard guard(lock_);
  status_ = status;
}

void DriveZebTable::SetMotorData(uint16_t force_const, uint16_t phase_res,
                                 uint16_t max_current) {
  std::lock_guard guard(lock_);
  motor_data_ = LittleEndian(force_const, 2) + LittleEndian(phase_res, 2) + LittleEndian(max_current, 2);
}

void DriveZebTable::SetControlWord(uint16_t word) {
  std::lock_guard guard(lock_);
  control_word_ = word;
}

// A second call for the same sub-code replaces the fault that is waiting and does not add to its
// count.
void DriveZebTable::Fail(uint8_t sub_code, uint8_t status, int count) {
  std::lock_guard guard(lock_);
  faults_[sub_code] = {status, count};
}

void DriveZebTable::ClearFaults() {
  std::lock_guard guard(lock_);
  faults_.clear();
}

void DriveZebTable::SetAnswer(uint8_t sub_code, const std::string& data) {
  std::lock_guard guard(lock_);
  answers_[sub_code] = data;
}

void DriveZebTable::ClearAnswers() {
  std::lock_guard guard(lock_);
  answers_.clear();
}

void DriveZebTable::SendMessage(uint16_t value) {
  std::function<void(const std::string&)> sink;
  {
    std::lock_guard guard(lock_);
    // The handler is copied under the lock and called after its release, so that it may call back
    // into this object without a deadlock.
    sink = OnEvent;
  }
  // Four bytes: the message code, a zero and the value, so 0102h goes out as 8D 00 02 01.
  if (sink) sink(std::string(1, static_cast<char>(kMessage)) + '\0' + LittleEndian(value, 2));
}

void DriveZebTable::SaveToFlash() {
  std::lock_guard guard(lock_);
  // A copy, which later writes to the table do not change: 40 bytes of header and 40 for each
  // entry, so 10280 bytes for a full table.
  flash_ = memory_.Ram(kAddress, kHeaderSize);
  for (int number = 1; number <= Count(); ++number) flash_ += EntryAt(number);
}

std::string DriveZebTable::Flash() const {
  std::lock_guard guard(lock_);
  return flash_;
}

std::string DriveZebTable::HeaderImage() const {
  std::lock_guard guard(lock_);
  return memory_.Ram(kAddress, kHeaderSize);
}

std::string DriveZebTable::Entry(int number) const {
  std::lock_guard guard(lock_);
  if (number < 1 || number > Count()) return "";
  return EntryAt(number);
}

int DriveZebTable::EntryCount() const {
  std::lock_guard guard(lock_);
  return Count();
}

uint16_t DriveZebTable::ControlWord() const {
  std::lock_guard guard(lock_);
  return control_word_;
}

std::vector<uint16_t> DriveZebTable::Sequence() const {
  std::lock_guard guard(lock_);
  return sequence_;
}

std::vector<uint16_t> DriveZebTable::StartedCommands() const {
  std::lock_guard guard(lock_);
  return started_;
}

std::vector<int32_t> DriveZebTable::Jogs() const {
  std::lock_guard guard(lock_);
  return jogs_;
}

}  // namespace tav::sim
