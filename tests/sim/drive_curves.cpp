/*
 * Writes curves into a simulated drive's RAM behind a table of offsets and reads them back through
 * that table. Seed takes a curve's ID from its info image to choose the slot, and Curves takes the
 * setpoint count and size from there to know how much to read, so the field positions must match
 * what CurveImage builds.
 */
#include "tests/sim/drive_curves.h"

#include "tests/sim/little_endian.h"

namespace tav::sim {

namespace {
// Fields of the info image that give a curve's place and size.
constexpr size_t kNoOfSetPointsAt = 4;
constexpr size_t kDataTypeSizeAt = 6;
constexpr size_t kIDAt = 30;
}  // namespace

void DriveCurveBlock::Seed(DriveMemory& memory, const std::vector<std::string>& curves) const {
  std::vector<uint64_t> places(static_cast<size_t>(slot_count), 0);
  std::string images;
  const size_t table_size = static_cast<size_t>(slot_count) * static_cast<size_t>(offset_size);
  for (const std::string& curve : curves) {
    const uint64_t id = ReadLittleEndian(curve, kIDAt, 2);
    // With the defaults the table takes 100 x 2 = 200 bytes, so the first curve lies at 200; with
    // two setpoints it is 78 bytes long and the next starts at 278. An ID outside 1..slot_count
    // makes at() throw.
    places.at(id - 1) = table_size + images.size();
    images += curve;
  }
  std::string block;
  for (uint64_t place : places) block += LittleEndian(place, offset_size);
  memory.SetRam(start, block + images);
}

std::vector<std::string> DriveCurveBlock::Curves(const DriveMemory& memory) const {
  const std::string table =
      memory.Ram(start, static_cast<size_t>(slot_count) * static_cast<size_t>(offset_size));
  std::vector<std::string> curves;
  for (int slot = 0; slot < slot_count; ++slot) {
    const uint64_t place = ReadLittleEndian(table, static_cast<size_t>(slot * offset_size),
                                            static_cast<size_t>(offset_size));
    // Place 0 can mark an empty slot because the table itself occupies the start of the block.
    if (place == 0) continue;
    const std::string info = memory.Ram(start, kInfoImageSize, place);
    const size_t data_size =
        ReadLittleEndian(info, kNoOfSetPointsAt, 2) * ReadLittleEndian(info, kDataTypeSizeAt, 2);
    curves.push_back(info + memory.Ram(start, data_size, place + kInfoImageSize));
  }
  return curves;
}

std::string CurveImage(int id, const std::string& name, const std::vector<int32_t>& setpoints) {
  std::string bytes;
  const auto put = [&bytes](int64_t value, int width) {
    // Negative values come out in two's complement: -3 in 4 bytes is FD FF FF FF.
    for (int i = 0; i < width; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  };
  put(70, 2);
  put(11 << 8, 2);
  put(static_cast<int64_t>(setpoints.size()), 2);
  put(4, 2);
  std::string text = name;
  // The fixed 22 bytes put the ID at 8 + 22 = 30, where Seed reads it.
  text.resize(22, '\0');
  bytes += text;
  put(id, 2);
  put(200000, 4);  // 0.2 s
  put(4, 2);
  put(5, 2);
  put(0, 2);
  for (int par = 0; par < 7; ++par) put(par == 2 ? -3 : 0, 4);
  for (int32_t setpoint : setpoints) put(setpoint, 4);
  return bytes;
}

}  // namespace tav::sim
