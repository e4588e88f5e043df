#pragma once

#include <cstdint>
#include <string>

namespace tav::sim {

class DriveMemory;

// A drive's command table in RAM: entries of 64 bytes from kAddress on, as the command table
// scripts read and write them. Entry images are little-endian: entry version, sequenced entry,
// motion command header (master ID x 256 + sub ID x 16), 32 parameter bytes, 16 name characters
// padded with NUL, FFh.
class DriveCommandTable {
 public:
  static constexpr uint32_t kAddress = 0x250000;
  static constexpr int kEntrySize = 64;
  static constexpr int kEntries = 16;
  static constexpr uint16_t kEntryVersion = 0xA701;

  explicit DriveCommandTable(DriveMemory& memory) : memory_(memory) {}

  // Entry 1 "Go Home" moves to position 1000 (01h/1) and runs entry 2; entry 2 holds the IDs
  // 12h/3 that no command has, its parameter bytes beginning 34h 12h; entry 3 stops (03h/0)
  // under a name of 20 characters, of which the image keeps 16; every other entry is erased. The
  // values of the table's module (7001, 7002, 7003, 7006) are 0.
  void Preset();
  static std::string EntryImage(uint16_t version, int16_t next, uint8_t master_id,
                                uint8_t sub_id, const std::string& parameter_bytes,
                                const std::string& name);
  void SetEntry(int number, const std::string& image);
  std::string Entry(int number) const;

 private:
  DriveMemory& memory_;
};

}  // namespace tav::sim
