#pragma once

#include <cstdint>
#include <string>

#include "data/variables/var_item.h"

namespace tav {

// The base of the integer variables: a raw value of DataSize bytes shown and taken in the display
// modes "SCALED" (user-defined: raw × Scale + Offset and UnitStr; device: through the device unit
// in the current unit system), "HEX" (two upper-case digits per byte and "h"), "DEC" and "BIN"
// (eight digits per byte). A user-defined variable's property list adds "Offset", "Scale",
// "UnitStr" and "DisplayMode".
class TIntVarItem : public TVarItem {
 public:
  TIntVarItem(TVariableService& service, TVarKind kind, TDirItem& section);

  // The raw bytes as an integer of the type.
  virtual int64_t DataToInt(const std::string& data) const = 0;
  virtual int64_t GetMinRaw() const = 0;
  virtual int64_t GetMaxRaw() const = 0;

  // In the display mode; empty in any other mode, and in "SCALED" for a device variable without
  // unit.
  std::string DataToText(const std::string& data) const override;
  // By the display mode:
  //   "SCALED" a real: user-defined (real − Offset) / Scale, where Scale 0 raises "Scale must not
  //     be 0!"; device the number and optionally the unit's caption after it, converted by the
  //     unit ("Unit not found!" without unit, "Wrong Unit! Unit '<caption>' expected, but
  //     '<unit>' found!" for another caption); rounded, halves to even
  //   "DEC" a decimal integer
  //   "HEX" hexadecimal digits, blanks and tabs around them, optionally "$" before and "h" after;
  //     "Invalid Hexadecimal Value!" when empty, "Value out of <bits> bit integer range!" beyond
  //     the width; a signed type takes the top bit as the sign
  //   "BIN" binary digits, every character but "1" counting as 0
  // and any other mode raises "Unknown display mode '<mode>'". A value beyond the type raises
  // "Value is too big! The maximum is <max>" or "Value is too small The minimum is <min>", the
  // limit written as DataToText writes it.
  std::string TextToData(const std::string& text) const override;
  // "---" when not valid; "HEX" as DataToText writes it, "DEC" the decimal value, else empty.
  std::string GetRawText(const std::string& mode) const override;

  // The scaled value in the current unit system, 0 when not valid or without unit.
  virtual double GetScaledValue() const;
  // The same in the SI system; for a user-defined variable GetScaledValue.
  virtual double GetSIValue() const;

  // Also 4 Scale and 5 Offset (as reals), 6 the unit text, 13 the display mode.
  std::string GetPropertyText(int32_t index) const override;
  void SetPropertyText(int32_t index, const std::string& text) override;
  double GetPropertyReal(int32_t index) const;
  void SetPropertyReal(int32_t index, double value);

 protected:
  // The "SCALED" text as raw value, before the range check.
  int64_t ReadScaledText(const std::string& text) const;
  // "Unknown display mode '<mode>'".
  [[noreturn]] void RaiseUnknownMode() const;
  // The value too big or too small for the type, in the type's words.
  [[noreturn]] virtual void RaiseOutOfRange(bool too_big) const;
  // The value as DataSize bytes, after the range check.
  std::string RangeCheckedData(int64_t value) const;

 private:
  // (value − offset) / scale, rounded; a result outside 64 bits raises the range error.
  int64_t ScaledToRaw(double value, double offset, double scale) const;
  std::string ScaledText(int64_t value) const;
  std::string HexText(int64_t value) const;
  bool IsSigned() const { return GetMinRaw() < 0; }
};

}  // namespace tav
