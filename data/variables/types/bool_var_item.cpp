/*
 * Converts a Boolean variable between its text and a 16-bit little-endian word, in which Bit
 * selects the position that counts. The Bool16 form differs in showing no raw text, in a shorter
 * definition, and in how a user-defined variable is written to the drive.
 */
#include "data/variables/types/bool_var_item.h"

#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/memory/set_bit_pattern.h"
#include "comm/server/protocol_values.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr int32_t kBitWordBytes = 2;
constexpr uint8_t kSetBit = 0x13;
}  // namespace

TBoolVarItem::TBoolVarItem(TVariableService& service, TVarKind kind, TDirItem& section)
    : TVarItem(service, kind, section) {
  properties_.Title = "Boolean Variable";
  SetDataSize(kBitWordBytes);
}

std::string TBoolVarItem::DataToText(const std::string& data) const {
  const int64_t word = BytesToInt64LE(data, kBitWordBytes);
  // With Bit 3 the word 0x0008 reads "TRUE" and 0x0004 reads "FALSE".
  return (word >> Bit()) & 1 ? "TRUE" : "FALSE";
}

std::string TBoolVarItem::TextToData(const std::string& text) const {
  return Int64ToBytesLE(kBitWordBytes, UpperCase(text) == "TRUE" ? int64_t{1} << Bit() : 0);
}

std::string TBoolVarItem::GetRawText(const std::string& mode) const {
  if (!IsValid()) return "---";
  // Tests the whole word, not the one bit: 0x0008 gives "1h" in "HEX", never "8h".
  const bool set = BytesToInt64LE(GetData(), kBitWordBytes) != 0;
  if (mode == "HEX") return set ? "1h" : "0h";
  if (mode == "DEC") return set ? "1" : "0";
  return "";
}

std::string TBoolVarItem::GetAddressText() const {
  // Bit 10 appends ".A".
  return TVarItem::GetAddressText() + Format(".%X", Bit());
}

TRef<TSLDictionary> TBoolVarItem::GetDefinition() const {
  TRef<TSLDictionary> definition = CommonDefinition();
  definition->SetInteger("AddrUsage", AddrUsage());
  return definition;
}

std::string TBool16VarItem::GetRawText(const std::string&) const { return ""; }

TRef<TSLDictionary> TBool16VarItem::GetDefinition() const { return CommonDefinition(); }

void TBool16VarItem::PutWriteRequest(TVeskActor& actor, const TVeskConnection& connection) const {
  if (!IsUserDefined()) {
    TVarItem::PutWriteRequest(actor, connection);
    return;
  }
  // The last argument names the one bit to change: for Bit 3 it is 8, and the value is 8 to set or
  // 0 to clear.
  connection.Patterns().Get<TSetBitPattern>(kSetBit).Put(
      actor, Address(), static_cast<uint32_t>(BytesToInt64LE(GetData(), kBitWordBytes)),
      uint32_t{1} << Bit());
}

}  // namespace tav
