/*
 * Keeps the current cipher key packed into one 64-bit atomic, so that a thread reading it while
 * another sets it gets the three numbers of one key, not a mix.
 */
#include "script/text/sl_cipher_key.h"

#include <atomic>

namespace tav {

namespace {
constexpr uint64_t Packed(const TSLCipherKey& key) {
  return uint64_t{key.start} << 32 | uint64_t{key.multiplier} << 16 | key.increment;
}

std::atomic<uint64_t> current_key{Packed(kDefaultScriptCipherKey)};
}  // namespace

TSLCipherKey ScriptCipherKey() {
  const uint64_t packed = current_key.load();
  return {static_cast<uint16_t>(packed >> 32), static_cast<uint16_t>(packed >> 16),
          static_cast<uint16_t>(packed)};
}

void SetScriptCipherKey(const TSLCipherKey& key) { current_key.store(Packed(key)); }

}  // namespace tav
