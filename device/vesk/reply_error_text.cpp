#include "device/vesk/reply_error_text.h"

#include "comm/server/vesk_result.h"
#include "device/language/language_text.h"
#include "device/language/vendor_data.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr uint8_t kIncompatibleFirmware = 0xC0;

// Where the table has no text for the key, the code and the key: the user never gets an empty
// message box.
std::string TextOrCode(const std::string& text, uint8_t result, const std::string& key) {
  return text.empty() ? Format("Device error: %.2X! (%s)", result, key) : text;
}

// The firmware name between the program's name and version and the vendor's home page; a table
// text that does not fit them gives the language table's error instead.
std::string IncompatibleFirmwareText(const std::string& firmware_name) {
  const std::string program =
      VendorData ? VendorData->GetProductInfo("ProgramName") + " " +
                       VendorData->GetProductInfo("ProgramVersion")
                 : "";
  const std::string home_page = VendorData ? VendorData->GetCompanyInfo("HomePage") : "";
  try {
    return FormattedLanguageText("IncompatibleFirmware", {program, firmware_name, home_page});
  } catch (const Exception& e) {
    return e.Message();
  }
}
}  // namespace

std::string ReplyErrorText(uint8_t result, const std::string& port_name, bool password_read,
                           const std::string& firmware_name) {
  if (result == vrTimeout) {
    const std::string key = port_name == "CAN"   ? "DeviceTimeOutStrCAN"
                            : port_name == "ETH" ? "DeviceTimeOutStrETH"
                                                 : "DeviceTimeOutStrRS";
    return TextOrCode(LanguageText(key), result, key);
  }
  if (result == vrLinkClosed) return GetDeviceErrorText(result);
  if (result == vrOtherInstance) {
    return "Login aborted! Another instance is already logged into this controller!";
  }
  if (result == kIncompatibleFirmware && password_read) {
    return TextOrCode(IncompatibleFirmwareText(firmware_name), result, "IncompatibleFirmware");
  }
  std::string text = Format("Device error: %.2X!\r", result);
  if (port_name == "CAN") text += LanguageText("CANDeviceError");
  return text;
}

}  // namespace tav
