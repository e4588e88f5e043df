#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tav {

// Versions of names, so that the look-up of a name through a context's dictionary stack can be
// kept and reused while nothing it depends on has changed. Names fall into buckets by their
// hash (letters folded to lower case, as dictionaries compare them); a bucket's version moves
// whenever a dictionary gains or loses a name of the bucket, and whenever a dictionary holding
// such a name goes onto or leaves a dictionary stack. Script values live on one thread, so the
// versions are plain counters.
class TSLNameVersions {
 public:
  static uint32_t Hash(std::string_view name) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : name) {
      const auto byte = static_cast<uint8_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
      hash = (hash ^ byte) * 16777619u;
    }
    return hash;
  }

  static uint64_t Version(uint32_t hash) { return versions_[hash & kMask]; }
  static void Changed(uint32_t hash) { ++versions_[hash & kMask]; }
  static void AllChanged() {
    for (uint64_t& version : versions_) ++version;
  }

 private:
  static constexpr uint32_t kBuckets = 4096;
  static constexpr uint32_t kMask = kBuckets - 1;

  static inline std::array<uint64_t, kBuckets> versions_{};
};

}  // namespace tav
