#pragma once

#include <cstdint>
#include <string>

namespace tav {

// What the connection tells the user when the drive or the server answered one of its requests
// with a result other than 0: for no reply (B2) the language text of "DeviceTimeOutStrCAN",
// "DeviceTimeOutStrETH" or "DeviceTimeOutStrRS" by the port; for another instance logged in (B3)
// a text of its own; for a closed link to another instance's server (B4) the link's text; for C0
// to a password read the language text of "IncompatibleFirmware" with the program's name and
// version, the firmware's name and the vendor's home page; otherwise "Device error: " and the
// code, and on "CAN" the language text of "CANDeviceError" after it.
// Language texts are those of the program's language table in its language; where the table or
// its text is missing, "Device error: ", the code and the key stand instead, so that the message
// is never empty.
std::string ReplyErrorText(uint8_t result, const std::string& port_name, bool password_read,
                           const std::string& firmware_name);

}  // namespace tav
