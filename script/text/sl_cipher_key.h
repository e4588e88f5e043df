#pragma once

#include <cstdint>

namespace tav {

// The key of the cipher of enciphered script files: the state it starts from and the two
// constants of its state update. Files enciphered with one key read back only with the same.
struct TSLCipherKey {
  uint16_t start;
  uint16_t multiplier;
  uint16_t increment;

  bool operator==(const TSLCipherKey&) const = default;
};

// The key built into the program, used unless a setting gives another.
constexpr TSLCipherKey kDefaultScriptCipherKey = {0x3A7D, 0x8E35, 0x1D63};

// The key that enciphered script files are written and read with from now on.
TSLCipherKey ScriptCipherKey();
void SetScriptCipherKey(const TSLCipherKey& key);

}  // namespace tav
