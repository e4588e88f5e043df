#pragma once

#include <array>
#include <cstdint>

namespace tav {

// A bit rate as the adapter's chip takes it: 8 MHz / (prescaler × (1 + segment 1 + segment 2)).
struct TCanBitRate {
  const char* Name;
  int32_t Prescaler;
  int32_t JumpWidth;
  int32_t Segment1;
  int32_t Segment2;
  int32_t Sampling;
};

inline constexpr std::array<TCanBitRate, 7> kCanBitRates = {{
    {"1 Mbaud", 1, 1, 4, 3, 0},
    {"800 kbaud", 1, 1, 6, 3, 0},
    {"500 kbaud", 1, 1, 8, 7, 0},
    {"250 kbaud", 2, 1, 8, 7, 0},
    {"125 kbaud", 4, 1, 8, 7, 0},
    {"100 kbaud", 4, 4, 11, 8, 0},
    {"10 kbaud", 32, 4, 16, 8, 0},
}};
constexpr int32_t kCanDefaultBitRate = 2;

// The CAN interfaces the program knows.
inline constexpr std::array<const char*, 1> kCanInterfaceNames = {"USB-CAN converter"};

}  // namespace tav
