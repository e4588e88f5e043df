#include "comm/server/vesk_result.h"

#include "comm/client/vesk_link_requests.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/ports/port_driver.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// What a result without its own text means to the user; below 0x80, and where the program has
// no word of its own for it, the drive answered with it.
const char* Meaning(uint8_t code) {
  switch (code) {
    case prChannelOutOfRange:
      return "the port has no such channel";
    case prPortNotOpen:
      return "the port of the drive is not open";
    case prChannelInUse:
      return "the port's channel is taken";
    case prSendFailed:
      return "the line to the drive is gone";
    case vrNoPort:
      return "the drive has no port";
    case vrNotOwner:
      return "the drive is held by another part of the program";
    case vrNoDevice:
      return "the connection to the drive is closed";
    case vrMalformed:
      return "a request or a reply was garbled";
    case vrOutOfOrder:
      return "the drive was used out of turn";
    default:
      return "the drive refused it";
  }
}

}  // namespace

std::string GetDeviceErrorText(uint8_t code) {
  switch (code) {
    case vrTimeout:
      return "Time out: No response from controller";
    case vrOtherInstance:
      return "Another instance is already logged into thi controller!";
    case vrLinkClosed:
      if (VeskServerLink) return LinkClosedText(VeskServerLink->PeerAddress());
      break;
    default:
      break;
  }
  return Format("Vesk error: %d (%s)", code, Meaning(code));
}

}  // namespace tav
