/*
 * Reads the remote server's and the client's settings from one section of a loaded registry,
 * checking the kind of each value before it is used. Both functions fetch the section first, so a
 * missing section raises even though every key in it has a default. A missing key keeps that
 * default, while a value that is present but unsuitable raises through RaiseKind.
 */
#include "script/storage/remote_server_settings.h"

#include <string>

#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {

constexpr const char* kSection = "COMMUNICATION";

// Never returns, which is what lets callers cast the value right after their check, with no else
// branch.
[[noreturn]] void RaiseKind(const char* function, const char* key, const char* kind) {
  throw Exception(std::string(function) + ": " + kSection + "\\" + key + " is no " + kind);
}

}  // namespace

TKxRemoteServerSettings ReadRemoteServerSettings(const TProgramRegistry& settings) {
  constexpr const char* kFunction = "ReadRemoteServerSettings";
  constexpr const char* kAddress = "RemoteListenAddress";
  constexpr const char* kPeers = "RemoteAllowedPeers";
  const TSLDictionary& section = settings.GetDirKey(kSection);
  TKxRemoteServerSettings result;
  if (section.Exists(kAddress)) {
    const TSLObject* address = section.GetObjWithName(kAddress);
    if (!Is<TSLString>(address)) RaiseKind(kFunction, kAddress, "text");
    result.listen_address = static_cast<const TSLString*>(address)->Value();
  }
  if (section.Exists(kPeers)) {
    const TSLObject* peers = section.GetObjWithName(kPeers);
    if (!Is<TSLArray>(peers)) RaiseKind(kFunction, kPeers, "array of texts");
    const auto& list = *static_cast<const TSLArray*>(peers);
    // The configured list replaces the default peers instead of extending them; an empty array
    // therefore gives an empty list.
    result.allowed_peers.clear();
    for (int32_t i = 0; i < list.GetCount(); ++i) {
      const TSLObject* peer = list.GetObjAtIndex(i);
      if (!Is<TSLString>(peer)) RaiseKind(kFunction, kPeers, "array of texts");
      result.allowed_peers.push_back(static_cast<const TSLString*>(peer)->Value());
    }
  }
  return result;
}

int32_t ReadRemoteConnectTimeout(const TProgramRegistry& settings) {
  constexpr const char* kTimeout = "RemoteConnectTimeOut";
  const TSLDictionary& section = settings.GetDirKey(kSection);
  if (!section.Exists(kTimeout)) return TKxRemoteNode::kConnectTimeoutMs;
  const TSLObject* timeout = section.GetObjWithName(kTimeout);
  // A value of another kind becomes 0, which the range check below refuses, so one error covers
  // both cases.
  const int64_t value = Is<TSLLongint>(timeout) ? static_cast<const TSLLongint*>(timeout)->Value()
                                                : 0;
  if (value < 1 || value >= KxInfinite) {
    RaiseKind("ReadRemoteConnectTimeout", kTimeout, "number of milliseconds");
  }
  return static_cast<int32_t>(value);
}

}  // namespace tav
