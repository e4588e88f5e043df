#pragma once

#include <cstdint>

namespace tav {

// Key codes as the forms test them; letters and digits are their upper-case ASCII codes.
enum TVirtualKey : uint16_t {
  VK_BACK = 8,
  VK_TAB = 9,
  VK_RETURN = 13,
  VK_SHIFT = 16,
  VK_CONTROL = 17,
  VK_ESCAPE = 27,
  VK_SPACE = 32,
  VK_PRIOR = 33,
  VK_NEXT = 34,
  VK_END = 35,
  VK_HOME = 36,
  VK_LEFT = 37,
  VK_UP = 38,
  VK_RIGHT = 39,
  VK_DOWN = 40,
  VK_INSERT = 45,
  VK_DELETE = 46,
  VK_NUMPAD0 = 96,  // to VK_NUMPAD9 = 105
  VK_DECIMAL = 110,
  VK_F1 = 112,  // to VK_F12 = 123
  VK_F5 = 116,
  VK_F7 = 118,
  VK_F8 = 119,
  VK_F9 = 120,
  VK_LSHIFT = 160,
  VK_RSHIFT = 161,
  VK_LCONTROL = 162,
  VK_RCONTROL = 163,
};

enum TShiftStateBit : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = uint8_t;

// A short cut: the key (VK_...) in the low byte, the modifiers held with it above it.
constexpr uint16_t KeyShortCut(uint16_t key, TShiftState shift = 0) {
  return static_cast<uint16_t>(key | shift << 8);
}
constexpr uint16_t ShortCutKey(uint16_t short_cut) { return short_cut & 0xFF; }
constexpr TShiftState ShortCutShift(uint16_t short_cut) {
  return static_cast<TShiftState>(short_cut >> 8);
}

}  // namespace tav
