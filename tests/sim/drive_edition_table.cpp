/*
 * Plays the drive's side of the edition table commands from one map of images. Answer takes the
 * lock, lets a planted refusal win, then switches on the sub-code in byte 1, with the entry number
 * in byte 2 (0 when absent). A read runs as 02h, then repeated 03h along a stored position; a
 * write runs as 06h, then 07h until the announced size is reached. The other methods prepare or
 * inspect the same state under the same lock.
 */
#include "tests/sim/drive_edition_table.h"

#include <algorithm>
#include <utility>

#include "tests/sim/telegram_reply.h"

namespace tav::sim {

namespace {
constexpr uint8_t kMoreData = 4;
constexpr uint8_t kBadRequest = 0x81;

// Low byte first: the bytes 2C 01 give 0x2C + 0x01 * 256 = 300. The caller must have checked that
// the request reaches at + 1.
size_t WordAt(const std::string& request, size_t at) {
  return static_cast<uint8_t>(request[at]) | static_cast<uint8_t>(request[at + 1]) << 8;
}
}  // namespace

std::string DriveEditionTable::Answer(const std::string& request) {
  std::lock_guard guard(lock_);
  if (request.size() < 2) return RefusedReply(request, kBadRequest);
  const auto sub_code = static_cast<uint8_t>(request[1]);
  if (auto refusal = refusals_.find(sub_code); refusal != refusals_.end()) {
    const uint8_t status = refusal->second;
    // Erased before replying, so one Refuse spoils one request; the refused request changes
    // nothing else.
    refusals_.erase(refusal);
    return RefusedReply(request, status);
  }
  const int number = request.size() > 2 ? static_cast<uint8_t>(request[2]) : 0;
  switch (sub_code) {
    case 0x00:
      return DoneReply(request, std::string(1, static_cast<char>(version_)));
    case 0x01: {
      // Entries count from 1 and bit 0 stays clear, so 255 entries need 256 bits: (255 + 1 + 7) /
      // 8 = 32 bytes.
      std::string bitmap((entry_count_ + 1 + 7) / 8, '\0');
      for (int n = 1; n <= entry_count_; ++n) {
        if (!images_.contains(n)) bitmap[n / 8] = static_cast<char>(bitmap[n / 8] | (1 << (n % 8)));
      }
      return DoneReply(request, bitmap);
    }
    case 0x02: {
      const size_t size = images_.contains(number) ? images_[number].size() : 0;
      // Asking for the size rewinds the entry, so the next 03h reads from its first byte.
      read_at_[number] = 0;
      return DoneReply(request, {static_cast<char>(size & 0xFF), static_cast<char>(size >> 8)});
    }
    case 0x03: {
      if (request.size() < 5) return RefusedReply(request, kBadRequest);
      // The read position stays put, so the following 03h delivers the data held back here.
      if (std::exchange(empty_chunk_, false)) return request.substr(0, 1) + static_cast<char>(kMoreData);
      const std::string& image = images_[number];
      size_t& at = read_at_[number];
      // A 300-byte image read 200 at a time gives 200 bytes with status 4, then 100 with status 0.
      const std::string chunk = image.substr(std::min(at, image.size()), WordAt(request, 3));
      at += chunk.size();
      const char status = at < image.size() ? static_cast<char>(kMoreData) : '\0';
      return request.substr(0, 1) + status + chunk;
    }
    case 0x04:
      images_.erase(number);
      return DoneReply(request);
    case 0x06:
      if (request.size() < 5) return RefusedReply(request, kBadRequest);
      writing_[number] = {WordAt(request, 3), ""};
      return DoneReply(request);
    case 0x07: {
      auto writing = writing_.find(number);
      if (writing == writing_.end()) return RefusedReply(request, kBadRequest);
      writing->second.second += request.substr(3);
      // Until the announced size is reached, the entry's former image stays readable.
      if (writing->second.second.size() >= writing->second.first) {
        images_[number] = writing->second.second;
        writing_.erase(writing);
      }
      return DoneReply(request);
    }
    case 0x08:
      ++saves_;
      return DoneReply(request);
    default:
      return RefusedReply(request, kBadRequest);
  }
}

void DriveEditionTable::SetImage(int number, const std::string& image) {
  std::lock_guard guard(lock_);
  images_[number] = image;
}

std::optional<std::string> DriveEditionTable::Image(int number) const {
  std::lock_guard guard(lock_);
  auto found = images_.find(number);
  if (found == images_.end()) return std::nullopt;
  return found->second;
}

void DriveEditionTable::SetVersion(uint8_t version) {
  std::lock_guard guard(lock_);
  version_ = version;
}

void DriveEditionTable::Refuse(uint8_t sub_code, uint8_t status) {
  std::lock_guard guard(lock_);
  refusals_[sub_code] = status;
}

void DriveEditionTable::SendEmptyChunk() {
  std::lock_guard guard(lock_);
  empty_chunk_ = true;
}

int DriveEditionTable::Saves() const {
  std::lock_guard guard(lock_);
  return saves_;
}

}  // namespace tav::sim
