/*
 * Converts the raw bytes of an enumeration variable to text and back through a list of named
 * children. Reading data makes a number and looks up its child; reading text writes out child
 * after child in the display mode and compares, so what is stored is the child's value. Both ways
 * rely on the byte count set in the constructor and on the order in which AddChild filled the
 * list.
 */
#include "data/variables/types/enum_var_item.h"

#include "comm/server/protocol_values.h"
#include "data/variables/types/var_text.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"

namespace tav {

TEnumDirVarItem::TEnumDirVarItem(TVariableService& service, TVarKind kind, TDirItem& section,
                                 int32_t bytes, const std::string& title)
    : TVarItem(service, kind, section) {
  properties_.Title = title;
  SetDataSize(bytes);
}

void TEnumDirVarItem::AddChild(const std::string& caption, int32_t value, uint8_t permission) {
  // Duplicates are not refused: with two equal values or captions the child added first is the one
  // the lookups find.
  children_.push_back({caption, value, permission});
}

std::string TEnumDirVarItem::ChildText(const TEnumChildVarItem& child,
                                       const std::string& mode) const {
  if (mode == "HEX") return HexText(static_cast<uint32_t>(child.Value));
  if (mode == "DEC") return std::to_string(child.Value);
  return child.Caption;
}

int64_t TEnumDirVarItem::DataToInt(const std::string& data) const {
  return BytesToInt64LE(data, GetDataSize());
}

std::string TEnumDirVarItem::DataToText(const std::string& data) const {
  const int64_t value = DataToInt(data);
  const std::string& mode = DisplayMode();
  if (mode == "HEX") return HexText(value);
  if (mode == "DEC") return std::to_string(value);
  if (mode == "BIN") return Int64ToBinStr(GetDataSize(), value);
  for (const TEnumChildVarItem& child : children_) {
    if (child.Value == value) return child.Caption;
  }
  // A value without a child still shows as its number, but TextToData accepts that number in
  // "SCALED" only if some child has it as caption.
  return std::to_string(value);
}

std::string TEnumDirVarItem::TextToData(const std::string& text) const {
  if (children_.empty()) throw Exception("No Child Found!");
  const std::string& mode = DisplayMode();
  std::string prepared = text;
  if (mode == "DEC") {
    // Reading and rewriting brings the text into the form ChildText produces, so "007" becomes "7"
    // and can match.
    prepared = std::to_string(StrToInt64(text));
  } else if (mode == "HEX") {
    const uint64_t value = ReadVarHexText(text);
    // Checked before HexText, which masks to the width: with 2 bytes 10001h would otherwise become
    // "0001h" and pick the child of value 1.
    if (value > WidthMask(GetDataSize())) {
      throw Exception(Format("Value out of %d bit integer range!", 8 * GetDataSize()));
    }
    // With 2 bytes "$a" becomes "000Ah", the padded form ChildText gives for value 10.
    prepared = HexText(static_cast<int64_t>(value));
  }
  for (const TEnumChildVarItem& child : children_) {
    if (UpperCase(ChildText(child, mode)) == UpperCase(prepared)) {
      return Int64ToBytesLE(GetDataSize(), child.Value);
    }
  }
  throw Exception("No Valid Child Found!");
}

std::string TEnumDirVarItem::GetRawText(const std::string& mode) const {
  if (!IsValid()) return "---";
  const int64_t value = DataToInt(GetData());
  if (mode == "HEX") return HexText(value);
  if (mode == "DEC") return std::to_string(value);
  return "";
}

TRef<TSLDictionary> TEnumDirVarItem::GetDefinition() const {
  TRef<TSLDictionary> definition = CommonDefinition();
  definition->SetString("DisplayMode", DisplayMode());
  definition->SetInteger("AddrUsage", AddrUsage());
  return definition;
}

std::string TEnumDirVarItem::HexText(int64_t value) const {
  // The mask drops the sign extension of a negative value: -1 in 1 byte gives "FFh" instead of
  // sixteen digits.
  return Format("%0*llX", 2 * GetDataSize(),
                static_cast<unsigned long long>(static_cast<uint64_t>(value) &
                                                WidthMask(GetDataSize()))) +
         "h";
}

}  // namespace tav
