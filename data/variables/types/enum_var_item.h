#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/variables/var_item.h"

namespace tav {

// One named value of an enumeration variable.
struct TEnumChildVarItem {
  std::string Caption;
  int32_t Value = 0;
  uint8_t Permission = 0;
};

// A variable of DataSize bytes whose values have names, its children in the order they were added.
// The raw value is unsigned. "SCALED" shows the first child of the value by its caption (the
// number without one), "HEX" 2 × DataSize upper-case digits and "h", "DEC" decimal, "BIN"
// 8 × DataSize digits; a text is taken only when it names a child in the display mode.
class TEnumDirVarItem : public TVarItem {
 public:
  TEnumDirVarItem(TVariableService& service, TVarKind kind, TDirItem& section, int32_t bytes,
                  const std::string& title);

  void AddChild(const std::string& caption, int32_t value, uint8_t permission);
  const std::vector<TEnumChildVarItem>& Children() const { return children_; }
  // The child's value in "HEX" (2 × DataSize digits and "h") or "DEC", its caption in any other.
  std::string ChildText(const TEnumChildVarItem& child, const std::string& mode) const;

  int64_t DataToInt(const std::string& data) const;
  std::string DataToText(const std::string& data) const override;
  // Without children raises "No Child Found!". "DEC" reads a decimal integer; "HEX" trims blanks
  // and tabs, raises "Invalid Hexadecimal Value!" when empty, drops one "h", reads the digits
  // (optionally after "$") and raises "Value out of <bits> bit integer range!" beyond the width.
  // The first child whose text in the display mode equals that, in any letter case, gives the
  // value; none raises "No Valid Child Found!".
  std::string TextToData(const std::string& text) const override;
  // "---" when not valid; "HEX" and "DEC" as DataToText writes them, else empty.
  std::string GetRawText(const std::string& mode) const override;
  // "VarType", "DisplayMode", "Caption", "AddrUsage", "Permission", "Data" and the address or
  // UPID.
  TRef<TSLDictionary> GetDefinition() const override;

 private:
  std::string HexText(int64_t value) const;

  std::vector<TEnumChildVarItem> children_;
};

class TEnumDir16VarItem final : public TEnumDirVarItem {
 public:
  TEnumDir16VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TEnumDirVarItem(service, kind, section, 2, "EnumDir16 Variable") {}
};

class TEnumDir8VarItem final : public TEnumDirVarItem {
 public:
  TEnumDir8VarItem(TVariableService& service, TVarKind kind, TDirItem& section)
      : TEnumDirVarItem(service, kind, section, 1, "EnumDir8 Variable") {}
};

}  // namespace tav
