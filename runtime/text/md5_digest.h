#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tav {

// The MD5 message digest: 16 bytes, the state words A, B, C, D in order, each little-endian.
using TDigest = std::array<uint8_t, 16>;

struct TDigestContext {
  uint32_t State[4];
  uint32_t Count[2];  // bits digested so far, low word first
  uint8_t Buffer[64];
};

void DigestInit(TDigestContext& context);
void DigestUpdate(TDigestContext& context, const void* bytes, size_t count);
// Pads, gives the digest and clears the whole context, which may have held a password.
TDigest DigestFinal(TDigestContext& context);
void DigestTransform(const uint8_t* block, TDigestContext& context);  // one 64-byte block

TDigest DigestOfString(const std::string& text);
// Takes the same time wherever the digests differ, so a comparison leaks nothing of them.
bool DigestsEqual(const TDigest& a, const TDigest& b);

}  // namespace tav
