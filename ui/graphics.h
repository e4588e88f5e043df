#pragma once

#include <cstdint>
#include <string>

namespace tav {

// A colour as 0x00BBGGRR.
using TColor = uint32_t;

constexpr TColor RGB(uint8_t red, uint8_t green, uint8_t blue) {
  return red | (green << 8) | (blue << 16);
}
constexpr uint8_t GetRValue(TColor color) { return color & 0xFF; }
constexpr uint8_t GetGValue(TColor color) { return (color >> 8) & 0xFF; }
constexpr uint8_t GetBValue(TColor color) { return (color >> 16) & 0xFF; }

constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clMaroon = RGB(128, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clOlive = RGB(128, 128, 0);
constexpr TColor clNavy = RGB(0, 0, 128);
constexpr TColor clPurple = RGB(128, 0, 128);
constexpr TColor clTeal = RGB(0, 128, 128);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clSilver = RGB(192, 192, 192);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clLime = RGB(0, 255, 0);
constexpr TColor clYellow = RGB(255, 255, 0);
constexpr TColor clBlue = RGB(0, 0, 255);
constexpr TColor clFuchsia = RGB(255, 0, 255);
constexpr TColor clAqua = RGB(0, 255, 255);
constexpr TColor clWhite = RGB(255, 255, 255);
// Not a colour: the control keeps the look of the desktop.
constexpr TColor clDefault = 0x20000000;
// The desktop's colours by their use: the ground of buttons, panels and dialogs, and the ground
// of a field that takes input.
constexpr TColor clBtnFace = 0x8000000F;
constexpr TColor clWindow = 0x80000005;

struct TPoint {
  int X = 0;
  int Y = 0;
  bool operator==(const TPoint&) const = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TRect&) const = default;
};

// The mouse cursor over a control or the whole program: the back end's usual one for the control
// (an edit's I-beam), none while the control moves what lies under the mouse, the arrow, the
// cross hair, the pointing hand of a link, or the hourglass of a long operation (TWaitCursor).
enum TCursor : uint8_t { crDefault, crNone, crArrow, crCross, crHandPoint, crHourGlass };

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
  std::string Name;  // empty: the desktop's font
  int Size = 0;      // points; 0: the desktop's size
  TColor Color = clDefault;
  uint8_t Style = 0;  // TFontStyle bits
  bool operator==(const TFont&) const = default;
};

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psClear };

// How a line combines with what lies under it: painted over it, inverting it (a line drawn
// twice is gone again), or masking it (each colour channel the lesser of pen and ground, so
// that white takes the pen's colour and a darker line stays under a lighter one).
enum TPenMode : uint8_t { pmCopy, pmXor, pmMask };

struct TPen {
  TColor Color = clBlack;
  int Width = 1;  // pixels; 0 draws the thinnest line the device has
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  bool operator==(const TPen&) const = default;
};

enum TBrushStyle : uint8_t { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

}  // namespace tav
