#pragma once

#include <cstdint>

namespace tav {

// Where master ID, sub ID and count lie in a motion command's header word, fixed by the format
// version of the motion-command list: format 7 a 16-bit word (master 15..8, sub 7..4, count
// 3..0), format 8 a 32-bit word (master 31..24, sub 23..16, count 7..0).
struct THeaderLayout {
  int32_t HeaderBits = 16;
  int32_t MasterShift = 8;
  int32_t MasterBits = 8;
  int32_t SubShift = 4;
  int32_t SubBits = 4;
  int32_t CountShift = 0;
  int32_t CountBits = 4;

  // The layout of a format version; nothing for a version other than 7 and 8.
  static bool ForFormat(int32_t format_version, THeaderLayout& layout);

  uint32_t HeaderMask() const { return static_cast<uint32_t>((uint64_t{1} << HeaderBits) - 1); }
  uint32_t CountMask() const { return (1u << CountBits) - 1; }
  // The bits that name the command: all but those below the sub ID.
  uint32_t CommandMask() const { return HeaderMask() - ((1u << SubShift) - 1); }
  // The header of the IDs, count 0.
  uint32_t CommandBits(int32_t master_id, int32_t sub_id) const;
  // Whether the header names the command of the IDs.
  bool Names(uint32_t header, int32_t master_id, int32_t sub_id) const;
  int32_t MasterOf(uint32_t header) const;
  int32_t SubOf(uint32_t header) const;
};

}  // namespace tav
