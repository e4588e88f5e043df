#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "data/variables/types/int_var_item.h"

namespace tav {

// The base of the 32-bit floating-point variables: the word (least significant byte first) shows
// in "HEX" as 8 upper-case digits and "h", in "DEC" as a signed decimal and in "BIN" as 32
// digits; its raw text in "DEC" is unsigned. "SCALED" is the type's own.
class TFloatVarItem : public TIntVarItem {
 public:
  TFloatVarItem(TVariableService& service, TVarKind kind, TDirItem& section,
                const std::string& title);

  // The word, unsigned.
  int64_t DataToInt(const std::string& data) const override;
  int64_t GetMinRaw() const override { return std::numeric_limits<int64_t>::min(); }
  int64_t GetMaxRaw() const override { return std::numeric_limits<int64_t>::max(); }

  std::string DataToText(const std::string& data) const override;
  // "SCALED" as the type reads a number; "HEX" at most 9 characters and "BIN" at most 32, else
  // "Data length to big for this data type"; "DEC" a decimal integer; any other mode raises
  // "Unknown display mode '<mode>'".
  std::string TextToData(const std::string& text) const override;
  std::string GetRawText(const std::string& mode) const override;
  double GetSIValue() const override { return GetScaledValue(); }

 protected:
  virtual std::string ScaledText(uint32_t word) const = 0;
  virtual uint32_t ScaledWord(const std::string& text) const = 0;
  // A "HEX", "DEC" or "BIN" value as the word it stores.
  virtual uint32_t RawWord(int64_t value) const = 0;
};

// The drive family's own format: bit 31 the sign, bits 23 to 16 a two's-complement exponent e,
// bit 15 set for every value but 0, bits 14 to 0 the fraction f; the value is
// ±2^e × (1 + f / 32768). Scale, offset and unit are not applied.
class TTavFloat32VarItem final : public TFloatVarItem {
 public:
  TTavFloat32VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TFloatVarItem(service, kind, section, "TavFloat Variable") {}

  // The value of the word; 0 when not valid or the valid bit is clear.
  double GetScaledValue() const override;
  static double WordToValue(uint32_t word);
  // The fraction truncated to 15 bits; an exponent outside -128 to 127 (or no finite number)
  // raises "Value out of TavFloat range!".
  static uint32_t ValueToWord(double value);

 protected:
  // "0.0" when the valid bit is clear.
  std::string ScaledText(uint32_t word) const override;
  uint32_t ScaledWord(const std::string& text) const override;
  // Refuses a negative value, a word from 80000000h up included, with
  // "TTavFloat32VarItem.DefaultDispStrToInt: value too small", and beyond 32 bits with
  // "... value too big".
  uint32_t RawWord(int64_t value) const override;
};

// IEEE 754 single precision, scaled by Scale and Offset and shown with the unit.
class TFloat32VarItem final : public TFloatVarItem {
 public:
  TFloat32VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TFloatVarItem(service, kind, section, "Float_IEEE_754 Variable") {}

  // The single value itself, without Scale and Offset; 0 when not valid.
  double GetScaledValue() const override;

 protected:
  std::string ScaledText(uint32_t word) const override;
  // (number − Offset) / Scale; Scale 0 raises "Scale must not be 0!", a result beyond the single
  // range "Value out of IEEE 754 single range!".
  uint32_t ScaledWord(const std::string& text) const override;
  // The low 32 bits.
  uint32_t RawWord(int64_t value) const override;
};

}  // namespace tav
