#include "comm/server/vesk_result.h"

#include "comm/client/vesk_link_requests.h"
#include "comm/client/vesk_server_domain.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/text/format.h"

namespace tav {

std::string GetDeviceErrorText(uint8_t code) {
  switch (code) {
    case vrTimeout:
      return "Time out: No response from controller";
    case vrOtherInstance:
      return "Another instance is already logged into thi controller!";
    case vrLinkClosed:
      if (VeskServerLink) {
        return LinkFailureText(VeskServerLink->PeerAddress(), VeskServerLink->Failure());
      }
      break;
    default:
      break;
  }
  return Format("Vesk error: %d", code);
}

}  // namespace tav
