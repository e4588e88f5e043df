#pragma once

#include <cstdint>
#include <string>

#include "data/variables/var_item.h"

namespace tav {

// A Boolean variable: bit Bit (0 for a device variable) of a 16-bit word, shown as "TRUE" or
// "FALSE". A text whose capitals are "TRUE" sets that bit alone; every other text gives a zero
// word. A user-defined variable's address text ends with "." and the bit as one hexadecimal
// digit, so that its definition keeps the bit.
class TBoolVarItem : public TVarItem {
 public:
  TBoolVarItem(TVariableService& service, TVarKind kind, TDirItem& section);

  std::string DataToText(const std::string& data) const override;
  std::string TextToData(const std::string& text) const override;
  // "---" when not valid; "HEX" "1h" or "0h", "DEC" "1" or "0" as the word is set or zero.
  std::string GetRawText(const std::string& mode) const override;
  std::string GetAddressText() const override;
  // "VarType", "Caption", "AddrUsage", "Permission", "Data" and the address or UPID.
  TRef<TSLDictionary> GetDefinition() const override;
};

// The same on a word whose other bits belong to others: a user-defined one is written with the
// set-bit command, so that only its bit of the drive's word changes.
class TBool16VarItem final : public TBoolVarItem {
 public:
  using TBoolVarItem::TBoolVarItem;

  // Empty: the word's other bits are not this variable's.
  std::string GetRawText(const std::string& mode) const override;
  // "VarType", "Caption", "Data", "Permission" and the address or UPID.
  TRef<TSLDictionary> GetDefinition() const override;

 protected:
  void PutWriteRequest(TVeskActor& actor, const TVeskConnection& connection) const override;
};

}  // namespace tav
