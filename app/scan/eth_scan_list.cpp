/*
 * Builds the Ethernet scan's request and turns the answering datagrams into a list of drives.
 * Clear comes before a scan, because it empties the list and notes which addresses are open here;
 * TakeAnswer then looks each sender up among them to set its status. Both sides use the padded
 * address text, so the keys match.
 */
#include "app/scan/eth_scan_list.h"

#include <iterator>
#include <stdexcept>
#include <string_view>

#include "comm/server/protocol_values.h"
#include "runtime/debug/debug_manager.h"

namespace tav {

namespace {

constexpr uint8_t kBusyFlag = 0xB3;
constexpr size_t kNameStart = 5;
constexpr size_t kNameLength = 32;
constexpr size_t kMACStart = 37;
constexpr size_t kMACLength = 6;

uint8_t Byte(const std::string& bytes, size_t index) { return static_cast<uint8_t>(bytes[index]); }

}  // namespace

std::string TETHScanList::ScanRequest(uint16_t group) {
  // The group goes out low byte first: 0x1234 becomes the bytes 0x34, 0x12.
  return {'\x05', static_cast<char>(group & 0xFF), static_cast<char>(group >> 8), '\x00'};
}

void TETHScanList::Clear(const std::vector<uint32_t>& open_here) {
  found_.clear();
  open_here_.clear();
  for (const uint32_t address : open_here) open_here_.insert(IPToStrPadded(address));
}

std::optional<std::string> TETHScanList::TakeAnswer(const std::string& datagram,
                                                    uint32_t sender) {
  const std::string ip = IPToStr(sender);
  if (datagram.size() < kMinAnswerSize) {
    DebugWarning("Ethernet scan: answer of " + std::to_string(datagram.size()) + " bytes from " +
                 ip + " dropped");
    return std::nullopt;
  }
  const uint8_t version = Byte(datagram, 2);
  // The version is a character, '0' or '1', and is stored as that character's code (48 or 49), not
  // as the number.
  if (version != '0' && version != '1') return "Device with IP: " + ip + ": unknown protocol version!";
  const std::string key = IPToStrPadded(sender);
  TETHDeviceInfo info;
  info.IPAddress = sender;
  info.ProtocolVersion = version;
  // Busy goes before open here: a drive with the busy flag is esBusy even when its address is in
  // open_here_.
  info.Status = Byte(datagram, 1) == kBusyFlag ? TETHDeviceInfo::esBusy
                : open_here_.contains(key)     ? TETHDeviceInfo::esOpenHere
                                               : TETHDeviceInfo::esFree;
  info.Group = static_cast<uint16_t>(Byte(datagram, 3) | Byte(datagram, 4) << 8);
  // Bytes 5 to 36 hold the name; the size check above guarantees all 37 bytes, so substr cannot
  // throw.
  const std::string_view name = std::string_view(datagram).substr(kNameStart, kNameLength);
  info.Name = name.substr(0, name.find('\0'));
  if (datagram.size() >= kMACStart + kMACLength) {
    // Runs from byte 42 down to 37, shifting the earlier bytes up, so byte 37 ends lowest.
    for (size_t i = kMACLength; i-- > 0;) {
      info.MACAddress = info.MACAddress << 8 | Byte(datagram, kMACStart + i);
    }
  }
  // A later answer of the same address replaces the whole entry, with any login choice made in it.
  found_.insert_or_assign(key, std::move(info));
  return "Device with IP: " + ip + " found!";
}

TETHDeviceInfo& TETHScanList::At(int32_t index) {
  if (index < 0 || index >= Count()) throw std::out_of_range("TETHScanList: no drive " + std::to_string(index));
  return std::next(found_.begin(), index)->second;
}

const TETHDeviceInfo& TETHScanList::At(int32_t index) const {
  return const_cast<TETHScanList&>(*this).At(index);
}

void TETHScanList::ClearPasswords() {
  for (auto& [key, info] : found_) info.Password.clear();
}

}  // namespace tav
