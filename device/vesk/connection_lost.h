#pragma once

namespace tav {

class TDevice;

// What the program's messages say when the connection to a drive is lost.
constexpr char kConnectionLostReason[] = "the connection to the drive is lost";

// Whether the drive's line is gone: the server answered a request of the drive with the port's
// failure, and the drive has not answered a status poll since. Known as soon as the request that
// met the gone line ends, before the status poll finds out: a transfer cut off by it can say so.
bool LineGone(const TDevice& device);
// Whether the connection to the device's drive is lost: the status poll found it silent, or its
// line is gone.
bool ConnectionLost(const TDevice& device);

}  // namespace tav
