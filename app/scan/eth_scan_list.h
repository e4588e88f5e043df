#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tav {

// One drive that answered the Ethernet scan, with what the login window chose for it.
struct TETHDeviceInfo {
  enum TStatus : uint8_t { esFree = 0, esOpenHere = 1, esBusy = 2 };

  uint32_t IPAddress = 0;   // first octet in the high byte
  uint64_t MACAddress = 0;  // answer byte 37 lowest, byte 42 highest; 0 when not sent
  uint8_t ProtocolVersion = 0;
  uint16_t Group = 0;
  std::string Name;
  bool Login = false;
  std::string User;
  std::string Password;
  TStatus Status = esFree;
};

// The drives found by an Ethernet scan, in the order of their padded addresses, and the
// datagrams the scan sends. GUI thread only.
class TETHScanList {
 public:
  static constexpr uint16_t kAllGroups = 0xFFFF;
  // The answers' shortest: busy flag, version, group and the 32 bytes of the name.
  static constexpr size_t kMinAnswerSize = 37;

  static std::string ScanRequest(uint16_t group);
  static std::string BlinkRequest() { return std::string("\x05\xFF\xFF\x01", 4); }

  // Clears the list; the addresses are those of the devices open here on "ETH".
  void Clear(const std::vector<uint32_t>& open_here);
  // An answer from the sender: the line for the scan window, or none for an answer too short
  // to read (logged as a warning).
  std::optional<std::string> TakeAnswer(const std::string& datagram, uint32_t sender);

  int32_t Count() const { return static_cast<int32_t>(found_.size()); }
  TETHDeviceInfo& At(int32_t index);
  const TETHDeviceInfo& At(int32_t index) const;
  // Forgets the passwords, once the logins are done.
  void ClearPasswords();

 private:
  std::map<std::string, TETHDeviceInfo> found_;  // by padded address, so in its order
  std::set<std::string> open_here_;
};

}  // namespace tav
