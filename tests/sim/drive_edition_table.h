#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tav::sim {

// The edition drive's command table and custom command 148 over it: 00h the service version,
// 01h the entry bitmap (a bit set for each empty entry; bit n of byte n / 8 is entry n), 02h n
// the size of entry n's image, 03h n and a 16-bit length the next bytes of it (result 4 while more
// remain), 04h n deletes it, 06h n and a 16-bit size begins writing it, 07h n and bytes goes on,
// and 08h saves to flash. Faults come one per request: an error status, another version, an
// empty chunk. Thread-safe.
class DriveEditionTable {
 public:
  static constexpr uint8_t kCommand = 148;

  explicit DriveEditionTable(int entries = 255) : entry_count_(entries) {}

  std::string Answer(const std::string& request);

  void SetImage(int number, const std::string& image);
  // The image of entry n, nullopt when it is empty.
  std::optional<std::string> Image(int number) const;
  void SetVersion(uint8_t version);
  // The next request of the sub-code is answered with the status alone.
  void Refuse(uint8_t sub_code, uint8_t status);
  // The next chunk is answered "more to come" without data.
  void SendEmptyChunk();
  int Saves() const;

 private:
  int entry_count_;
  mutable std::mutex lock_;
  std::map<int, std::string> images_;
  std::map<int, size_t> read_at_;
  std::map<int, std::pair<size_t, std::string>> writing_;  // announced size, bytes so far
  uint8_t version_ = 1;
  std::map<uint8_t, uint8_t> refusals_;
  bool empty_chunk_ = false;
  int saves_ = 0;
};

}  // namespace tav::sim
