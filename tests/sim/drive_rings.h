#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tav::sim {

class DriveMemory;

// The drive's two rings of fixed-size entries in RAM, the message ring (0) and the error ring (1),
// and the ring command 04h over them: 01h the ring information byte and the entry size, 02h each
// ring's address (address-width bytes, in the units of the memory's layout) and size in bytes,
// 03h each ring's byte offset of the next entry and the number of entries it holds. The rings
// wrap byte by byte. An entry is its size in bytes of little-endian words: source ID, code, the
// milliseconds within the hour (low, high), the hours (low, high), then the attached values.
// Thread-safe.
class DriveRings {
 public:
  static constexpr int kMessages = 0;
  static constexpr int kErrors = 1;
  static constexpr uint32_t kMessageRingAddress = 0x240000;
  static constexpr uint32_t kErrorRingAddress = 0x241000;

  struct Entry {
    uint16_t id = 0;
    uint16_t value = 0;
    int64_t milliseconds = 0;
    std::vector<uint16_t> values;  // as many as fit after the six words
  };

  explicit DriveRings(DriveMemory& memory) : memory_(memory) {}

  // The reply to a request of 04h with the addresses of address_width bytes.
  std::string Answer(const std::string& request, uint8_t address_width);

  void SetRingInfoByte(uint8_t value);
  void SetMsgSize(uint8_t size);  // 16 unless set; empties both rings
  void SetBufferSize(int ring, uint16_t bytes);  // 1024 unless set; empties the ring
  // Where the ring's next entry goes, as byte offset; entries that reach the end of the ring go on
  // at its start.
  void SetPointer(int ring, uint16_t offset);
  // Writes the entry where the ring's pointer stands; a full ring loses its oldest entry.
  void AddEntry(int ring, const Entry& entry);
  // The entries are written right after the next 03h has been answered, as a drive goes on
  // writing while the program reads.
  void AddDuringRead(int ring, const std::vector<Entry>& entries);
  // The next count requests of 04h are answered with the status alone.
  void Refuse(uint8_t status, int count);
  // The next count requests of 04h are answered with one byte of data only.
  void ShortReplies(int count);
  // The ring position of the next entry, as byte offset.
  uint16_t Pointer(int ring) const;

 private:
  struct Ring {
    explicit Ring(uint32_t at, uint16_t bytes = 1024) : address(at), size(bytes) {}
    uint32_t address;
    uint16_t size;
    uint16_t pointer = 0;
    uint16_t count = 0;
    std::vector<Entry> during_read;
  };

  void Write(Ring& ring, const Entry& entry);
  std::string EntryBytes(const Entry& entry) const;

  DriveMemory& memory_;
  mutable std::mutex lock_;
  uint8_t ring_info_byte_ = 3;
  uint8_t msg_size_ = 16;
  Ring rings_[2] = {Ring(kMessageRingAddress), Ring(kErrorRingAddress)};
  uint8_t refuse_status_ = 0;
  int refuse_count_ = 0;
  int short_count_ = 0;
};

}  // namespace tav::sim
