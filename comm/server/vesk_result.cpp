#include "comm/server/vesk_result.h"

#include "runtime/text/format.h"

namespace tav {

std::string GetDeviceErrorText(uint8_t code) {
  switch (code) {
    case vrTimeout:
      return "Time out: No response from controller";
    case vrOtherInstance:
      return "Another instance is already logged into thi controller!";
    default:
      return Format("Vesk error: %d", code);
  }
}

}  // namespace tav
