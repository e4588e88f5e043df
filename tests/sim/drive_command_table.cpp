/*
 * Builds 64-byte command table entries and keeps them in the simulated drive's RAM. Preset first
 * erases the table and then fills three entries through EntryImage and SetEntry, so its order
 * matters.
 */
#include "tests/sim/drive_command_table.h"

#include "tests/sim/drive_memory.h"

namespace tav::sim {

namespace {

std::string Word(uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

}  // namespace

std::string DriveCommandTable::EntryImage(uint16_t version, int16_t next, uint8_t master_id,
                                          uint8_t sub_id, const std::string& parameter_bytes,
                                          const std::string& name) {
  // Sub ID bits above the low four are cut off so they cannot spill into the master ID: 01h and 1
  // give 0110h, stored as 10 01. A next entry of -1 is stored as FF FF.
  std::string image = Word(version) + Word(static_cast<uint16_t>(next)) +
                      Word(static_cast<uint16_t>(master_id * 256 + (sub_id & 0x0F) * 16));
  image += parameter_bytes.substr(0, 32);
  // Short fields are padded to fixed ends: 6 header bytes + 32 = 38, + 16 name bytes = 54, + 10
  // bytes FFh = 64.
  image.resize(38, '\0');
  image += name.substr(0, 16);
  image.resize(54, '\0');
  image += std::string(10, '\xFF');
  return image;
}

void DriveCommandTable::Preset() {
  for (int number = 1; number <= kEntries; ++number) {
    SetEntry(number, std::string(kEntrySize, '\xFF'));
  }
  // position 1000, velocity 2, acceleration and deceleration 10
  SetEntry(1, EntryImage(kEntryVersion, 2, 0x01, 1,
                         std::string("\xE8\x03\x00\x00\x02\x00\x00\x00\x0A\x00\x00\x00\x0A\x00", 14),
                         "Go Home"));
  SetEntry(2, EntryImage(kEntryVersion, -1, 0x12, 3, "\x34\x12", "Custom Move"));
  SetEntry(3, EntryImage(kEntryVersion, -1, 0x03, 0, "", "Stop At The End Now!"));
  // The values of the table's module that a command's parameter may be scaled by.
  memory_.SetParameter(7001, std::string(4, '\0'));
  for (const uint16_t upid : {7002, 7003, 7006}) memory_.SetParameter(upid, std::string(2, '\0'));
}

void DriveCommandTable::SetEntry(int number, const std::string& image) {
  // Numbers start at 1, so entry 2 lies 64 bytes after kAddress.
  memory_.SetRam(kAddress, image, static_cast<uint64_t>((number - 1) * kEntrySize));
}

std::string DriveCommandTable::Entry(int number) const {
  return memory_.Ram(kAddress, kEntrySize, static_cast<uint64_t>((number - 1) * kEntrySize));
}

}  // namespace tav::sim
