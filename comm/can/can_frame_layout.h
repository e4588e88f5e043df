#pragma once

#include <cstdint>

namespace tav {

// Telegrams on the CAN bus travel in extended frames whose identifier carries bit 28, the sender
// node in bits 20 to 13, the receiver node in bits 12 to 5 and in bits 4 to 0 the number of
// frames of the same telegram still to follow. A telegram of n bytes takes (n - 1) / 8 + 1
// frames of 8 bytes, the last one fewer.
constexpr int32_t kCanNodeCount = 256;
constexpr uint32_t kCanTelegramBase = 0x10000000;
// What a node lets through of the telegrams to it: bit 28 set, bits 27 to 25 clear, its number
// as receiver.
constexpr uint32_t kCanReceiverMask = 0x1E001FE0;

constexpr uint32_t CanTelegramIdent(uint8_t sender, uint8_t receiver, uint8_t following) {
  return kCanTelegramBase + (uint32_t{sender} << 13) + (uint32_t{receiver} << 5) +
         (following & 0x1Fu);
}
constexpr uint8_t CanSender(uint32_t ident) { return static_cast<uint8_t>(ident >> 13); }
constexpr uint8_t CanReceiver(uint32_t ident) { return static_cast<uint8_t>(ident >> 5); }
constexpr uint8_t CanFollowing(uint32_t ident) { return ident & 0x1F; }
constexpr uint32_t CanReceiverCode(uint8_t receiver) { return CanTelegramIdent(0, receiver, 0); }

}  // namespace tav
