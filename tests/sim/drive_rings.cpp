/*
 * Keeps two rings of entries in the RAM of a DriveMemory and answers the command that tells where
 * they lie and how far they are written. Write puts the entry bytes into RAM, while pointer and
 * count stay here, so a reader learns the position from 03h and fetches the bytes from memory.
 * Write and EntryBytes expect lock_ to be held.
 */
#include "tests/sim/drive_rings.h"

#include <algorithm>

#include "tests/sim/drive_memory.h"

namespace tav::sim {

namespace {
constexpr int64_t kMsPerHour = 3600000;

std::string Little(uint64_t value, size_t bytes) {
  std::string text;
  for (size_t i = 0; i < bytes; ++i) text += static_cast<char>(value >> (8 * i) & 0xFF);
  return text;
}
}  // namespace

std::string DriveRings::Answer(const std::string& request, uint8_t address_width) {
  std::lock_guard guard(lock_);
  const std::string head = request.substr(0, 1);
  // Comes before the sub-code is looked at, so a refusal uses up its count on an unknown sub-code
  // too.
  if (refuse_count_ > 0) {
    --refuse_count_;
    return head + static_cast<char>(refuse_status_);
  }
  const uint8_t sub_code = request.size() > 1 ? static_cast<uint8_t>(request[1]) : 0;
  std::string data;
  switch (sub_code) {
    case 0x01:
      data = Little(ring_info_byte_, 1) + Little(msg_size_, 1);
      break;
    case 0x02:
      for (const Ring& ring : rings_) data += Little(ring.address, address_width) + Little(ring.size, 2);
      break;
    case 0x03:
      for (const Ring& ring : rings_) data += Little(ring.pointer, 2) + Little(ring.count, 2);
      break;
    default:
      return head + static_cast<char>(DriveMemory::kBadRequest);
  }
  if (short_count_ > 0) {
    --short_count_;
    data.resize(1);
  }
  // The data was built above, so the reply shows the rings before these entries. A refused 03h
  // returns earlier and leaves them waiting for the next one.
  if (sub_code == 0x03) {
    for (Ring& ring : rings_) {
      for (const Entry& entry : ring.during_read) Write(ring, entry);
      ring.during_read.clear();
    }
  }
  return head + '\0' + data;
}

void DriveRings::SetRingInfoByte(uint8_t value) {
  std::lock_guard guard(lock_);
  ring_info_byte_ = value;
}

void DriveRings::SetMsgSize(uint8_t size) {
  std::lock_guard guard(lock_);
  msg_size_ = size;
  for (Ring& ring : rings_) ring.pointer = ring.count = 0;
}

void DriveRings::SetBufferSize(int ring, uint16_t bytes) {
  std::lock_guard guard(lock_);
  // The fresh Ring also drops entries still waiting in during_read.
  rings_[ring] = Ring(rings_[ring].address, bytes);
}

void DriveRings::SetPointer(int ring, uint16_t offset) {
  std::lock_guard guard(lock_);
  rings_[ring].pointer = offset;
}

void DriveRings::AddEntry(int ring, const Entry& entry) {
  std::lock_guard guard(lock_);
  Write(rings_[ring], entry);
}

void DriveRings::AddDuringRead(int ring, const std::vector<Entry>& entries) {
  std::lock_guard guard(lock_);
  auto& pending = rings_[ring].during_read;
  pending.insert(pending.end(), entries.begin(), entries.end());
}

void DriveRings::Refuse(uint8_t status, int count) {
  std::lock_guard guard(lock_);
  refuse_status_ = status;
  refuse_count_ = count;
}

void DriveRings::ShortReplies(int count) {
  std::lock_guard guard(lock_);
  short_count_ = count;
}

uint16_t DriveRings::Pointer(int ring) const {
  std::lock_guard guard(lock_);
  return rings_[ring].pointer;
}

void DriveRings::Write(Ring& ring, const Entry& entry) {
  if (msg_size_ == 0 || ring.size < msg_size_) return;
  const uint16_t capacity = ring.size / msg_size_;
  const std::string bytes = EntryBytes(entry);
  // With ring size 1000 and entries of 16, an entry at 992 puts 8 bytes at the end and 8 at offset
  // 0, and the pointer moves on to 8. The count stops at 62, the whole entries that fit.
  const size_t to_end = std::min<size_t>(bytes.size(), ring.size - ring.pointer);
  memory_.SetRam(ring.address, bytes.substr(0, to_end), ring.pointer);
  if (to_end < bytes.size()) memory_.SetRam(ring.address, bytes.substr(to_end));
  ring.pointer = static_cast<uint16_t>((ring.pointer + msg_size_) % ring.size);
  if (ring.count < capacity) ++ring.count;
}

std::string DriveRings::EntryBytes(const Entry& entry) const {
  const auto hours = static_cast<uint64_t>(entry.milliseconds / kMsPerHour);
  const auto within = static_cast<uint64_t>(entry.milliseconds % kMsPerHour);
  std::string bytes = Little(entry.id, 2) + Little(entry.value, 2) + Little(within & 0xFFFF, 2) +
                      Little(within >> 16, 2) + Little(hours & 0xFFFF, 2) + Little(hours >> 16, 2);
  for (const uint16_t value : entry.values) bytes += Little(value, 2);
  // Six words take 12 bytes, so entries of 16 hold two attached values; a third is cut off and a
  // missing one reads 0.
  bytes.resize(msg_size_, '\0');
  return bytes;
}

}  // namespace tav::sim
