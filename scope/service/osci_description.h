#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TSLNamedCollection;

// What a drive's sampler offers: the address width of its buffer addresses, its time base (one
// sampling increment, seconds), its buffer size in bytes and its numbers of channels and
// triggers. The values a drive that is not online stands for are the defaults.
struct TOsciDescription {
  static constexpr int32_t kMaxChannels = 4;
  static constexpr int32_t kMaxTriggers = 2;

  int32_t AddrRes = 3;
  double IncrTime = 0.0003124;
  int32_t MaxBufSize = 4096;
  int32_t ChanCount = 4;
  int32_t TrigChanCount = 2;

  // What makes the description unusable, as "<field> = <value>": an address width outside 1 to
  // 4, a time base not above 0, a buffer size outside 1 to 65535, channels outside 1 to 4,
  // triggers outside 0 to 2; empty when it is usable.
  std::string Fault() const;
  // "AddrRes", "IncrTime", "MaxBufSize", "ChanCount", "TrigChanCount"; a missing key or a value
  // of the wrong type raises.
  void LoadFromDictionary(const TSLNamedCollection& dictionary);
  void SaveToDictionary(TSLNamedCollection& dictionary) const;
};

}  // namespace tav
