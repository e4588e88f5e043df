#pragma once

#include <cstdint>

namespace tav::sim {

// The synthetic signals that the simulated drive's oscilloscope records, as raw values of the
// variables' sizes; n counts the drive's time-base increments since it was made.
//   UPID 1234h, UINT16 ramp:          n mod 10000h
//   UPID 1235h, SINT16 saw:           (FFFEh + 1000h × n) mod 10000h, rising through +7FFFh to
//                                     -8000h every 16 increments, FFFEh (-2) at n mod 16 = 0
//   UPID 1236h, SINT32 square:        +100000 while (n div 8) is even, else -100000
//   UPID 1237h, UINT32 counter:       FFFFFFFFh - n, above 2^31 for 2^31 increments
//   UPID 1238h, FLOATIEEE754 sine:    the bits of the single nearest 0.1 + sin(2 pi n / 64)
//   UPID 1239h, BOOL word:            8001h while (n div 4) is odd, else 0
//   UPID 123Ah, SINT8:                (10h × n) mod 100h, 80h (-128) at n mod 16 = 8
//   UPID 123Bh, UINT8:                (F0h + n) mod 100h, FFh at n mod 100h = 0Fh
//   address 2000h, BOOL16 word:       n mod 10000h, so that bit b is (n div 2^b) mod 2
// and those of the sample drive's slider, which swings ±10 mm ten times a second at a time base
// of 0.5 ms:
//   UPID 6007, SINT32 position:       100000 sin(2 pi n / 200), in 0.1 um
//   UPID 6009, SINT32 speed:          628319 cos(2 pi n / 200), in um/s
//   UPID 6010, SINT16 current:        -1200 sin(2 pi n / 200) ± 300 for friction against the
//                                     speed, in mA
//   UPID 6005, UINT16 status word:    homed (bit 11), with bit 13 (travelling) for 50 ms, then
//                                     bit 10 (at target) for 50 ms
// Any other source reads 0.
enum ScopeSource : uint32_t {
  kRampUPID = 0x1234,
  kSawUPID = 0x1235,
  kSquareUPID = 0x1236,
  kCounterUPID = 0x1237,
  kSineUPID = 0x1238,
  kBoolUPID = 0x1239,
  kSInt8UPID = 0x123A,
  kUInt8UPID = 0x123B,
  kBitWordAddress = 0x2000,
  kSampleStatusUPID = 6005,
  kSamplePositionUPID = 6007,
  kSampleSpeedUPID = 6009,
  kSampleCurrentUPID = 6010,
};

uint32_t WaveformOfUPID(uint16_t upid, uint64_t n);
uint32_t WaveformOfAddress(uint32_t address, uint64_t n);

}  // namespace tav::sim
