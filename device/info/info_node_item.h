#pragma once

#include <cstdint>
#include <string>

namespace tav {

// One info node of a drive: a record in drive memory that describes a program or a parameter-tree
// file the drive carries. Its fields, little-endian: the node type at byte 4, the node number at
// 10, a program's start address at 28 and the name at 74 (layout 0) or 76 (layout 1, drives of
// protocol generation 3x and 4x), up to 62 bytes ending before the first zero byte.
class TInfoNodeItem {
 public:
  static constexpr size_t kMinSize = 34;  // up to the start address

  // Data shorter than kMinSize raises "TInfoNodeItem.Create: node data error".
  TInfoNodeItem(std::string data, uint8_t layout);

  uint16_t GetNodeType() const;  // the module service's 5: a parameter-tree file, 2: a program
  uint16_t GetNumber() const;
  uint32_t GetStartAddress() const;
  // What the node holds of the name: empty when the node ends before it.
  std::string GetName() const;

  const std::string& Data() const { return data_; }
  uint8_t Layout() const { return layout_; }

 private:
  std::string data_;
  uint8_t layout_;
};

}  // namespace tav
