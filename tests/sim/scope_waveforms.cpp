/*
 * Computes each sample from its channel and its number n alone, so samples can be had in any order
 * and repeated exactly. Values come back as raw bits in 32 bits, negative ones in two's complement
 * and narrower ones masked to their width.
 */
#include "tests/sim/scope_waveforms.h"

#include <bit>
#include <cmath>
#include <numbers>

namespace tav::sim {

namespace {
constexpr uint64_t kSwingPeriod = 200;

double SwingPhase(uint64_t n) {
  return 2 * std::numbers::pi * static_cast<double>(n % kSwingPeriod) / kSwingPeriod;
}

uint32_t Rounded(double value) { return static_cast<uint32_t>(std::lround(value)); }
}  // namespace

uint32_t WaveformOfUPID(uint16_t upid, uint64_t n) {
  switch (upid) {
    case kRampUPID:
      return static_cast<uint32_t>(n & 0xFFFF);
    case kSawUPID:
      // Wraps at 16 bits: FFFEh for n = 0, then 0FFEh.
      return static_cast<uint32_t>((0xFFFE + 0x1000 * n) & 0xFFFF);
    case kSquareUPID:
      return static_cast<uint32_t>((n / 8) % 2 == 0 ? 100000 : -100000);
    case kCounterUPID:
      return static_cast<uint32_t>(0xFFFFFFFFu - n);
    case kSineUPID:
      return std::bit_cast<uint32_t>(static_cast<float>(
          0.1 + std::sin(2 * std::numbers::pi * static_cast<double>(n % 64) / 64)));
    case kBoolUPID:
      return (n / 4) % 2 == 1 ? 0x8001 : 0;
    case kSInt8UPID:
      return static_cast<uint32_t>((0x10 * n) & 0xFF);
    case kUInt8UPID:
      return static_cast<uint32_t>((0xF0 + n) & 0xFF);
    case kSamplePositionUPID:
      return Rounded(100000 * std::sin(SwingPhase(n)));
    case kSampleSpeedUPID:
      // 628319 is 2 pi times 100000: the slope of the position per period of 200 samples.
      return Rounded(628319 * std::cos(SwingPhase(n)));
    case kSampleCurrentUPID:
      // The 300 takes the sign of the speed: n = 0 gives 300, n = 100 gives -300, stored as FED4h.
      return Rounded(-1200 * std::sin(SwingPhase(n)) + (std::cos(SwingPhase(n)) < 0 ? -300 : 300)) &
             0xFFFF;
    case kSampleStatusUPID:
      return (n / 100) % 2 == 0 ? 0x2800 : 0x0C00;
    default:
      return 0;
  }
}

uint32_t WaveformOfAddress(uint32_t address, uint64_t n) {
  return address == kBitWordAddress ? static_cast<uint32_t>(n & 0xFFFF) : 0;
}

}  // namespace tav::sim
