#include "device/vesk/reply_error_text.h"

#include <vector>

#include "comm/server/vesk_result.h"
#include "device/vesk/vesk_texts.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kIncompatibleFirmware = 0xC0;

std::string LanguageText(const std::string& key, const std::vector<std::string>& arguments = {}) {
  return VeskTexts.LanguageText ? VeskTexts.LanguageText(key, arguments) : "";
}

std::string VendorText(const std::string& key) {
  return VeskTexts.VendorText ? VeskTexts.VendorText(key) : "";
}
}  // namespace

std::string ReplyErrorText(uint8_t result, const std::string& port_name, bool password_read,
                           const std::string& firmware_name) {
  if (result == vrTimeout) {
    return LanguageText(port_name == "CAN"   ? "DeviceTimeOutStrCAN"
                        : port_name == "ETH" ? "DeviceTimeOutStrETH"
                                             : "DeviceTimeOutStrRS");
  }
  if (result == vrOtherInstance) {
    return "Login aborted! Another instance is already logged into this controller!";
  }
  if (result == kIncompatibleFirmware && password_read) {
    return LanguageText("IncompatibleFirmware",
                        {VendorText("ProgramName") + " " + VendorText("ProgramVersion"),
                         firmware_name, VendorText("HomePage")});
  }
  std::string text = Format("Device error: %.2X!\r", result);
  if (port_name == "CAN") text += LanguageText("CANDeviceError");
  return text;
}

}  // namespace tav
