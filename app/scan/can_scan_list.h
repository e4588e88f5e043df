#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tav {

// One drive that answered the CAN scan, with what the login window chose for it.
struct TCANDeviceInfo {
  uint8_t MacID = 0;
  uint8_t ProtocolVersion = 0;
  std::string Name;
  bool Login = false;
  std::string User;
  std::string Password;
};

// The drives found by a CAN scan, in the order of their keys (the node number in decimal,
// padded to two digits: "05", "100", "12"), and the answers of the scan's two phases. The scan
// window's lines come back as texts. GUI thread only.
class TCANScanList {
 public:
  static std::string VersionRequest() { return std::string("\x01\x00", 2); }
  static std::string Key(uint8_t node);
  static bool IsAcceptedVersion(uint8_t version);
  // The name request for the drive's protocol version; empty for a version without one.
  static std::string NameRequest(uint8_t version);

  void Clear();
  // A version answer: the drive is listed when byte 2 is an accepted version. Returns the line
  // for the scan window. A shorter answer counts as an unknown version.
  std::string TakeVersionAnswer(uint8_t node, const std::string& telegram);
  // A name answer: its bytes from byte 2 on, up to the first 0 byte, join the listed drive's
  // name. True once as many name answers of listed drives came as drives are listed.
  bool TakeNameAnswer(uint8_t node, const std::string& telegram);
  void ResetAnswerCount() { answers_ = 0; }

  int32_t Count() const { return static_cast<int32_t>(order_.size()); }
  TCANDeviceInfo& At(int32_t index) { return found_.at(order_.at(index)); }
  const TCANDeviceInfo& At(int32_t index) const { return found_.at(order_.at(index)); }
  // Forgets the passwords, once the logins are done.
  void ClearPasswords();

 private:
  std::map<std::string, TCANDeviceInfo> found_;
  std::vector<std::string> order_;  // the keys, sorted
  int32_t answers_ = 0;
};

}  // namespace tav
