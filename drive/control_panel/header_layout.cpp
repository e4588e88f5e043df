/*
 * Maps a list format version to the bit layout of a command header, and packs, matches and unpacks
 * master and sub IDs with it.
 */
#include "drive/control_panel/header_layout.h"

namespace tav {

bool THeaderLayout::ForFormat(int32_t format_version, THeaderLayout& layout) {
  switch (format_version) {
    case 7:
      layout = THeaderLayout{16, 8, 8, 4, 4, 0, 4};
      return true;
    case 8:
      layout = THeaderLayout{32, 24, 8, 16, 8, 0, 8};
      return true;
    default:
      return false;
  }
}

uint32_t THeaderLayout::CommandBits(int32_t master_id, int32_t sub_id) const {
  return (static_cast<uint32_t>(master_id) << MasterShift) |
         (static_cast<uint32_t>(sub_id) << SubShift);
}

// Joins the IDs as they sit above the sub shift: in format 7, master 0x1A and sub 3 give 0x1A3,
// which header 0x1A35 matches whatever its count. The sum is signed 64-bit, so IDs of -1 match no
// header.
bool THeaderLayout::Names(uint32_t header, int32_t master_id, int32_t sub_id) const {
  const int64_t ids = (int64_t{master_id} << SubBits) + sub_id;
  return ids == int64_t{header >> SubShift};
}

int32_t THeaderLayout::MasterOf(uint32_t header) const {
  return static_cast<int32_t>((header >> MasterShift) & ((1u << MasterBits) - 1));
}

int32_t THeaderLayout::SubOf(uint32_t header) const {
  return static_cast<int32_t>((header >> SubShift) & ((1u << SubBits) - 1));
}

}  // namespace tav
