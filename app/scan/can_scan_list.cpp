/*
 * Turns the telegrams of a CAN scan into a list of drives in two phases. TakeVersionAnswer lists
 * each node with an accepted version; afterwards a name request that fits the drive's version is
 * sent, and TakeNameAnswer fills in the names. The drives sit in a map by key, and a sorted vector
 * of the same keys gives At its positions, so both must change together. The answer count is
 * shared by the phases and starts again at 0 with every version answer.
 */
#include "app/scan/can_scan_list.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace tav {

namespace {

constexpr size_t kVersionByte = 2;
constexpr size_t kNameReplyStart = 2;

}  // namespace

std::string TCANScanList::Key(uint8_t node) {
  std::string key = std::to_string(node);
  return key.size() < 2 ? "0" + key : key;
}

bool TCANScanList::IsAcceptedVersion(uint8_t version) {
  switch (version) {
    case 0x20: case 0x21: case 0x22: case 0x30: case 0x31: case 0x40: case 0x41: case 0x42:
      return true;
    default:
      return false;
  }
}

std::string TCANScanList::NameRequest(uint8_t version) {
  switch (version & 0xF0) {
    case 0x20:
    case 0x30:
      return std::string("\x88\x00\xE8\x03", 4);  // a custom read of the drive name's UPID
    case 0x40:
      return std::string("\x15\x00\x70\x70\x20", 5);
    default:
      return {};
  }
}

void TCANScanList::Clear() {
  found_.clear();
  order_.clear();
  answers_ = 0;
}

std::string TCANScanList::TakeVersionAnswer(uint8_t node, const std::string& telegram) {
  answers_ = 0;
  const std::string id = "Device with ID: " + std::to_string(node);
  // The size is tested first, so byte 2 is read only from a telegram of at least three bytes.
  if (telegram.size() <= kVersionByte ||
      !IsAcceptedVersion(static_cast<uint8_t>(telegram[kVersionByte]))) {
    return id + ": unknown protocol version!";
  }
  const std::string key = Key(node);
  TCANDeviceInfo info;
  info.MacID = node;
  info.ProtocolVersion = static_cast<uint8_t>(telegram[kVersionByte]);
  // A second answer of a listed node leaves its first entry as it is and adds no second key to
  // order_, though it still reports the drive as found.
  if (found_.emplace(key, std::move(info)).second) {
    order_.insert(std::upper_bound(order_.begin(), order_.end(), key), key);
  }
  return id + " found!";
}

bool TCANScanList::TakeNameAnswer(uint8_t node, const std::string& telegram) {
  // An answer of a node that is not listed would end the wait before every name is in.
  const auto found = found_.find(Key(node));
  if (found == found_.end()) return false;
  ++answers_;
  if (telegram.size() > kNameReplyStart) {
    const std::string_view bytes = std::string_view(telegram).substr(kNameReplyStart);
    // Appending lets a name arrive in pieces; without a 0 byte, find gives npos and the whole rest
    // is taken.
    found->second.Name.append(bytes.substr(0, bytes.find('\0')));
  }
  return answers_ == Count();
}

void TCANScanList::ClearPasswords() {
  for (auto& [key, info] : found_) info.Password.clear();
}

}  // namespace tav
