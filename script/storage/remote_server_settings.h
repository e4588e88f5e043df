#pragma once

#include "runtime/remote/kx_remote_server.h"
#include "script/storage/program_registry.h"

namespace tav {

// The remote server's listen address and allowed peers from the section "COMMUNICATION" of the
// program settings: "RemoteListenAddress", a text, and "RemoteAllowedPeers", an array of texts;
// a key that is missing gives the server's default. A missing section raises the registry's
// error, a value of another kind "<function>: <key> is no <kind>".
TKxRemoteServerSettings ReadRemoteServerSettings(const TProgramRegistry& settings);

}  // namespace tav
