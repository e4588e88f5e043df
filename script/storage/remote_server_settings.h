#pragma once

#include <cstdint>

#include "runtime/remote/kx_remote_server.h"
#include "script/storage/program_registry.h"

namespace tav {

// The remote server's listen address and allowed peers from the section "COMMUNICATION" of the
// program settings: "RemoteListenAddress", a text, and "RemoteAllowedPeers", an array of texts;
// a key that is missing gives the server's default. A missing section raises the registry's
// error, a value of another kind "<function>: <key> is no <kind>".
TKxRemoteServerSettings ReadRemoteServerSettings(const TProgramRegistry& settings);
// The client's connect time-out from "RemoteConnectTimeOut" of the same section, a number of
// milliseconds from 1 on; the node's default when missing. Refused as above, "... is no number
// of milliseconds" for a value of another kind or out of range.
int32_t ReadRemoteConnectTimeout(const TProgramRegistry& settings);

}  // namespace tav
