#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Results of a telegram request beside the drive's own status bytes (0 done, 1 still working,
// others errors) and the port results of TPortResult.
enum TVeskResult : uint8_t {
  vrNoPort = 144,          // the device entry got no channel of its port
  vrNotOwner = 145,        // the caller does not own the device
  vrNoDevice = 176,        // no device with that handle
  vrMalformed = 177,       // a request line or a reply telegram that does not have its form
  vrTimeout = 178,         // no reply in time
  vrOtherInstance = 179,   // another program instance is logged in to the drive
  vrLinkClosed = 180,      // a client's link to the server of another instance closed
  vrOutOfOrder = 191,      // a server actor's use of a device out of order
};

// Results from 0x80 on come without a reply telegram.
constexpr uint8_t kFirstErrorResult = 0x80;

// The text of a result other than 0, for every message that names a failed request: "Vesk
// error: ", the code in decimal and what it means in the user's words ("Vesk error: 143 (the
// line to the drive is gone)"; a drive's own status reads "the drive refused it"). No reply in
// time and another instance logged in keep their own texts; a closed link names the host of the
// client's server.
std::string GetDeviceErrorText(uint8_t code);

}  // namespace tav
