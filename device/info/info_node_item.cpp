/*
 * Cuts the fields of one info node out of its raw bytes at fixed offsets. The constructor's
 * minimum size covers the number fields, the last of which ends at 28 + 4 = 32; the name lies
 * beyond it, so GetName checks for itself.
 */
#include "device/info/info_node_item.h"

#include "comm/server/protocol_values.h"
#include "runtime/exception.h"

namespace tav {

namespace {
constexpr size_t kTypeOffset = 4;
constexpr size_t kNumberOffset = 10;
constexpr size_t kStartAddressOffset = 28;
constexpr size_t kNameOffsets[] = {74, 76};  // by layout
constexpr size_t kNameLength = 62;
}  // namespace

// Any layout other than 0 becomes 1, which keeps it a valid index into kNameOffsets.
TInfoNodeItem::TInfoNodeItem(std::string data, uint8_t layout)
    : data_(std::move(data)), layout_(layout ? 1 : 0) {
  if (data_.size() < kMinSize) throw Exception("TInfoNodeItem.Create: node data error");
}

uint16_t TInfoNodeItem::GetNodeType() const {
  return static_cast<uint16_t>(BytesToInt64LE(data_.substr(kTypeOffset), 2));
}

uint16_t TInfoNodeItem::GetNumber() const {
  return static_cast<uint16_t>(BytesToInt64LE(data_.substr(kNumberOffset), 2));
}

uint32_t TInfoNodeItem::GetStartAddress() const {
  return static_cast<uint32_t>(BytesToInt64LE(data_.substr(kStartAddressOffset), 4));
}

std::string TInfoNodeItem::GetName() const {
  const size_t offset = kNameOffsets[layout_];
  if (offset >= data_.size()) return "";
  // Takes what is there: 100 bytes in layout 0 leave 26 for the name. Without a zero byte, find
  // gives npos and the whole piece is kept.
  const std::string name = data_.substr(offset, kNameLength);
  return name.substr(0, name.find('\0'));
}

}  // namespace tav
