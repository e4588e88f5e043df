/*
 * Keeps one drive value as raw bytes in data_ and moves it through a batch. Mark notes a request,
 * AddTransfer turns it into a record of the actor, and TakeResult reads the answers back. State
 * bits link these steps, so TakeResult has to walk the records in the order AddTransfer laid them
 * down, write before read. Values from texts, definitions and answers come in through the virtual
 * SetData, which hands them to StoreData, where the variable becomes valid. The setters of name,
 * address and bit open the provider's update bracket themselves, and brackets nest.
 */
#include "data/variables/var_item.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "comm/client/vesk_actor.h"
#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/memory/get_block_pattern.h"
#include "comm/patterns/memory/set_block_pattern.h"
#include "data/display/display_modes.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/variables/dir_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/properties/string_property.h"
#include "device/services/update_bracket.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

namespace {
constexpr int32_t kAddressIndex = 1;
constexpr int32_t kNameIndex = 2;
constexpr int32_t kValueIndex = 3;
constexpr int32_t kUPIDIndex = 14;
constexpr uint8_t kMaxBit = 15;
// User-defined variables travel as blocks of the drive's memory at their address, device
// variables as values by their UPID, in the memory of the value sub-code.
constexpr uint8_t kReadBlock = 0x30;
constexpr uint8_t kWriteBlock = 0x31;
constexpr uint8_t kReadValue = 0x88;
constexpr uint8_t kWriteValue = 0x89;
constexpr uint8_t kValueSubCode = 0x01;

std::string ReadPropertyText(TPropertyObject& item, int32_t index) {
  return dynamic_cast<TVarItem&>(item).GetPropertyText(index);
}

void WritePropertyText(TPropertyObject& item, int32_t index, const std::string& text) {
  dynamic_cast<TVarItem&>(item).SetPropertyText(index, text);
}

// Hexadecimal digits, up to eight of them filling all 32 bits.
uint32_t HexToUInt32(const std::string& text) {
  return static_cast<uint32_t>(StrToInt("$" + text));
}

// An integer of a definition that must fit TInt.
template <class TInt>
TInt ReadField(const TSLNamedCollection& definition, const std::string& key, const TVarItem& item) {
  const int64_t value = definition.GetInteger(key);
  // Compared at 64 bits, so a Permission of 256 raises here instead of turning into 0 in the cast.
  if (value < std::numeric_limits<TInt>::min() || value > std::numeric_limits<TInt>::max()) {
    throw Exception(Format("%s.LoadDefinition: %s %lld out of range", ClassNameOf(typeid(item)),
                           key, static_cast<long long>(value)));
  }
  return static_cast<TInt>(value);
}
}  // namespace

TVarItem::TVarItem(TVariableService& service, TVarKind kind, TDirItem& section)
    : definition_template_(MakeRef<TSLDictionary>()),
      service_(service),
      section_(section),
      kind_(kind) {
  TSLDictionary& definition = *definition_template_;
  // These entries are the defaults of a written definition: a key that GetDefinition or
  // CommonDefinition does not set keeps its value from here, as "UPID" stays -1 for a user-defined
  // variable.
  for (const char* key : {"Name", "Address", "Caption", "Data", "VarType", "DisplayMode"}) {
    definition.SetString(key, "");
  }
  for (const char* key : {"Permission", "AddrUsage"}) definition.SetInteger(key, 0);
  for (const char* key : {"UPID", "UUID"}) definition.SetInteger(key, -1);
  for (const char* key : {"MaxValue", "MinValue", "DefValue"}) definition.SetInteger(key, 0);

  auto& name = properties_.AddProperty<TStringProperty>("Name");
  name.SetAccessors(kNameIndex, IsUserDefined() ? WritePropertyText : nullptr, ReadPropertyText);
  if (IsUserDefined()) {
    properties_.AddProperty<TStringProperty>("Address (HEX)")
        .SetAccessors(kAddressIndex, WritePropertyText, ReadPropertyText);
  } else {
    properties_.AddProperty<TStringProperty>("UPID").SetAccessors(kUPIDIndex, nullptr,
                                                                  ReadPropertyText);
  }
}

TVarItem::~TVarItem() = default;

std::string TVarItem::GetRawText(const std::string&) const { return ""; }

// Data, scaling, limits and display mode stay, so in LoadDefinition a missing key for one of these
// leaves the former value. The fields are set directly, without the bracket and change notice of
// SetName and SetAddress.
void TVarItem::Clear() {
  name_.clear();
  address_ = 0;
  bit_ = 0;
  uuid_ = -1;
  device_upid_ = -1;
  ClearState(vsValid);
}

TRef<TSLDictionary> TVarItem::GetDefinition() const {
  TRef<TSLDictionary> definition = definition_template_->Copy();
  definition->SetReal("Scale", scale_);
  definition->SetReal("Offset", offset_);
  definition->SetString("UnitStr", unit_str_);
  definition->SetString("VarType", var_type_);
  definition->SetString("DisplayMode", display_mode_);
  definition->SetInteger("Permission", permission_);
  definition->SetInteger("AddrUsage", addr_usage_);
  definition->SetString("Caption", name_);
  definition->SetString("Data", data_);
  if (IsUserDefined()) {
    definition->SetString("Address", GetAddressText());
  } else {
    // Loaded again without "DEVICE_UPID", this value becomes both UPIDs.
    definition->SetInteger("UPID", device_upid_);
    definition->SetInteger("UUID", uuid_);
    definition->SetInteger("MinValue", min_value_);
    definition->SetInteger("MaxValue", max_value_);
    definition->SetInteger("DefValue", def_value_);
  }
  return definition;
}

void TVarItem::LoadDefinition(const TSLNamedCollection& definition) {
  Clear();
  if (definition.Exists("Caption")) SetName(definition.GetString("Caption"));
  if (definition.Exists("DisplayMode")) display_mode_ = definition.GetString("DisplayMode");
  if (definition.Exists("AddrUsage")) {
    addr_usage_ = ReadField<uint16_t>(definition, "AddrUsage", *this);
  }
  if (definition.Exists("Permission")) {
    permission_ = ReadField<uint8_t>(definition, "Permission", *this);
  }
  // SetData is virtual and relies on a size set earlier: the base raises for fewer bytes than
  // data_ holds, so a derived type has to set its size before it calls this method. Success makes
  // the variable valid again after Clear.
  if (definition.Exists("Data")) SetData(definition.GetString("Data"));
  if (definition.Exists("VarType")) var_type_ = definition.GetString("VarType");
  // Reset first, so that a definition without the key turns the second scaling off; the flag is
  // set only once the number has been read. "upidscale:1234" gives UPID 1234, as the prefix test
  // ignores case.
  upid_scale_ = false;
  if (definition.Exists("AdditionalFunction")) {
    static const std::string kUPIDScale = "UPIDSCALE:";
    const std::string function = definition.GetString("AdditionalFunction");
    if (UpperCase(function).starts_with(kUPIDScale)) {
      upid_scale_upid_ = StrToInt(function.substr(kUPIDScale.size()));
      upid_scale_ = true;
    }
  }
  if (IsUserDefined()) {
    if (definition.Exists("Address")) SetAddressText(definition.GetString("Address"));
    if (definition.Exists("Scale")) scale_ = definition.GetReal("Scale");
    if (definition.Exists("Offset")) offset_ = definition.GetReal("Offset");
    if (definition.Exists("UnitStr")) {
      unit_str_ = definition.GetString("UnitStr").substr(0, kMaxUnitText);
    }
    return;
  }
  // Read without an Exists test, so a missing "UPID" raises; the common fields above have been
  // replaced by then.
  upid_ = ReadField<int32_t>(definition, "UPID", *this);
  device_upid_ = definition.Exists("DEVICE_UPID")
                     ? ReadField<int32_t>(definition, "DEVICE_UPID", *this)
                     : upid_;
  if (definition.Exists("DefValue")) def_value_ = definition.GetInteger("DefValue");
  if (definition.Exists("MinValue")) min_value_ = definition.GetInteger("MinValue");
  if (definition.Exists("MaxValue")) max_value_ = definition.GetInteger("MaxValue");
  if (definition.Exists("UUID")) uuid_ = ReadField<int32_t>(definition, "UUID", *this);
}

TRef<TSLDictionary> TVarItem::CommonDefinition() const {
  TRef<TSLDictionary> definition = definition_template_->Copy();
  definition->SetString("VarType", var_type_);
  definition->SetString("Caption", name_);
  definition->SetInteger("Permission", permission_);
  definition->SetString("Data", data_);
  if (IsUserDefined()) {
    definition->SetString("Address", GetAddressText());
  } else {
    definition->SetInteger("UPID", device_upid_);
  }
  return definition;
}

std::string TVarItem::GetValueText() const { return IsValid() ? DataToText(data_) : ""; }

void TVarItem::SetValueText(const std::string& text) { SetData(TextToData(text)); }

void TVarItem::SetData(const std::string& data) {
  // The present length of data_ is the size of the value: with 4 bytes held, 6 bytes are cut to 4
  // and 3 bytes raise.
  if (data.size() < data_.size()) {
    throw Exception(Format("%s.SetData: %d bytes, %d needed", ClassNameOf(typeid(*this)),
                           static_cast<int32_t>(data.size()), static_cast<int32_t>(data_.size())));
  }
  StoreData(data.substr(0, data_.size()));
}

void TVarItem::StoreData(const std::string& data) {
  // Equal bytes still go on while the variable is not valid. A read that returns the same value,
  // after AddTransfer cleared the valid bit, thus passes the bracket and becomes valid again.
  if (data == data_ && IsValid()) return;
  TUpdateBracket bracket(service_.Provider());
  data_ = data;
  SetState(vsValid);
}

void TVarItem::SetDataSize(int32_t size) {
  // A negative size counts as 0. The valid bit and the update bracket are left to the caller.
  data_.assign(static_cast<size_t>(std::max(size, 0)), '\0');
}

std::string TVarItem::GetPropertyText(int32_t index) const {
  switch (index) {
    case kAddressIndex:
      return GetAddressText();
    case kNameIndex:
      return name_;
    case kValueIndex:
      return GetValueText();
    case kUPIDIndex:
      return UPIDText(device_upid_);
    default:
      return "";
  }
}

void TVarItem::SetPropertyText(int32_t index, const std::string& text) {
  TUpdateBracket bracket(service_.Provider());
  switch (index) {
    case kAddressIndex:
      SetAddressText(text);
      break;
    case kNameIndex:
      SetName(text);
      break;
    case kValueIndex:
      SetValueText(text);
      break;
    default:
      break;
  }
}

void TVarItem::SetName(const std::string& name) {
  TUpdateBracket bracket(service_.Provider());
  name_ = name;
  service_.AddChange(vcRenamed);
}

void TVarItem::SetAddress(uint32_t address) {
  TUpdateBracket bracket(service_.Provider());
  address_ = address;
  // A new address is reported like a new name, since GetKey builds a user-defined variable's key
  // from name, address and bit.
  service_.AddChange(vcRenamed);
}

void TVarItem::SetBitNumber(uint8_t bit) {
  TUpdateBracket bracket(service_.Provider());
  bit_ = bit;
  service_.AddChange(vcRenamed);
}

std::string TVarItem::GetAddressText() const {
  // The low half keeps its leading zeros because SetAddressText merely removes the colon: 120005
  // hex gives "0012:0005" and reads back the same, while "12:5" would read as 125 hex.
  const std::string low = Format("%4.4X", address_ & 0xFFFF);
  return address_ > 0xFFFF ? Format("%4.4X:", address_ >> 16) + low : low;
}

void TVarItem::SetAddressText(const std::string& text) {
  std::string address = text;
  if (const size_t colon = address.find(':'); colon != std::string::npos) address.erase(colon, 1);
  uint32_t bit = 0;
  // "1000.A" gives bit 10 and address 1000 hex; the text is cut at the dot before the address is
  // converted.
  if (const size_t dot = address.find('.'); dot != std::string::npos) {
    bit = HexToUInt32(address.substr(dot + 1));
    if (bit > kMaxBit) {
      throw Exception(Format("Bit number %u out of range (0 to %u)", bit, kMaxBit));
    }
    address.resize(dot);
  }
  const uint32_t value = HexToUInt32(address);
  // Both numbers are converted before anything is set, so a bad text leaves address and bit as
  // they were. This bracket encloses those of the two setters.
  TUpdateBracket bracket(service_.Provider());
  SetAddress(value);
  SetBitNumber(static_cast<uint8_t>(bit));
}

void TVarItem::Delete() {
  TUpdateBracket bracket(service_.Provider());
  SetState(vsDeleted);
  service_.AddChange(vcDeleted);
}

void TVarItem::RequestRead() { Mark(vsReadRequested); }

void TVarItem::RequestWrite() { Mark(vsWriteRequested); }

void TVarItem::Mark(TVarState request) {
  if (service_.TransferRunning()) throw Exception("internal error");
  // Tested before the new request bit is set: when a second request joins a pending one, the
  // variable keeps its first order number.
  if (!TestState(vsReadRequested) && !TestState(vsWriteRequested)) {
    mark_order_ = service_.NextMarkOrder();
  }
  service_.SetTransferPending();
  section_.SetPending(true);
  SetState(request);
}

void TVarItem::AddTransfer(TVeskActor& actor, const TVeskConnection& connection) {
  if (TestState(vsWriteRequested)) {
    // Cleared before the record is built, so a request that raises is not repeated in the next
    // batch. The in-progress bit follows only after the record is put, so TakeResult expects no
    // answer to one that failed. Losing the valid bit does not touch data_, which still holds the
    // bytes to write.
    ClearState(vsWriteRequested);
    ClearState(vsValid);
    PutWriteRequest(actor, connection);
    SetState(vsWriteInProgress);
  }
  if (TestState(vsReadRequested)) {
    ClearState(vsReadRequested);
    ClearState(vsValid);
    PutReadRequest(actor, connection);
    SetState(vsReadInProgress);
  }
}

void TVarItem::TakeResult(TVeskActor& actor, const TVeskConnection& connection) {
  if (TestState(vsWriteInProgress)) {
    ClearState(vsWriteInProgress);
    if (actor.GetResult() == 0) SetState(vsValid);
    // Moves on even when the drive refused the write; otherwise the read below, or the next
    // variable, would take this record for its own.
    actor.Next();
  }
  if (TestState(vsReadInProgress)) {
    ClearState(vsReadInProgress);
    if (actor.GetResult() == 0) {
      const std::string answer = ReadAnswer(actor, connection);
      // A longer answer passes, and the base's SetData cuts it. A shorter one is only reported,
      // because an exception from SetData would skip the Next below.
      if (static_cast<int32_t>(answer.size()) >= GetDataSize()) {
        SetData(answer);
      } else {
        DebugWarning(Format("%s '%s': the drive answered %d bytes for %d",
                            ClassNameOf(typeid(*this)), name_,
                            static_cast<int32_t>(answer.size()), GetDataSize()));
      }
    }
    actor.Next();
  }
}

void TVarItem::PutWriteRequest(TVeskActor& actor, const TVeskConnection& connection) const {
  const TVeskPatternSet& patterns = connection.Patterns();
  if (IsUserDefined()) {
    patterns.Get<TSetBlockPattern>(kWriteBlock).Put(actor, address_, data_);
  } else {
    // The three bytes of ValueRequest come first, so a 2-byte value makes a request of 5 bytes.
    patterns.Get<TCustomPattern>(kWriteValue).Put(actor, ValueRequest() + data_);
  }
}

void TVarItem::PutReadRequest(TVeskActor& actor, const TVeskConnection& connection) const {
  const TVeskPatternSet& patterns = connection.Patterns();
  if (IsUserDefined()) {
    // The cast keeps only the low byte of the size, so a user-defined variable must not hold more
    // than 255 bytes.
    patterns.Get<TGetBlockPattern>(kReadBlock).Put(actor, address_,
                                                   static_cast<uint8_t>(GetDataSize()));
  } else {
    patterns.Get<TCustomPattern>(kReadValue).Put(actor, ValueRequest());
  }
}

// Has to decode with the pattern that PutReadRequest used; a type that changes the pattern in one
// must change it in the other.
std::string TVarItem::ReadAnswer(TVeskActor& actor, const TVeskConnection& connection) const {
  const TVeskPatternSet& patterns = connection.Patterns();
  return IsUserDefined() ? patterns.Get<TGetBlockPattern>(kReadBlock).GetData(actor)
                         : patterns.Get<TCustomPattern>(kReadValue).GetResponse(actor);
}

std::string TVarItem::ValueRequest() const {
  // Built from a list of characters, so zero bytes stay in: UPID 26 gives the bytes 01 1A 00. Only
  // the low 16 bits of the DeviceUPID go out.
  return {static_cast<char>(kValueSubCode),
          static_cast<char>(device_upid_ & 0xFF), static_cast<char>((device_upid_ >> 8) & 0xFF)};
}

std::string TVarItem::UPIDText(int32_t upid) {
  // In "HEX" 26 shows as "001ah", and the cast makes -1 show as "ffffffffh".
  return DisplayModes.UPIDDispMode == "HEX" ? Format("%4.4xh", static_cast<uint32_t>(upid)) : std::to_string(upid);
}

std::string TVarItem::GetKey() const {
  if (!IsUserDefined()) return key_;
  // Composed at each call, so it follows a new name or address, and a key given by SetKey has no
  // effect here. Address 300 hex and bit 0 under the name Speed give "Speed_768_0".
  return name_ + "_" + std::to_string(address_) + "_" + std::to_string(bit_);
}

std::string TVarItem::GetUnitText() const {
  if (IsUserDefined()) return unit_str_;
  const TDeviceUnit* unit = GetDeviceUnit();
  // The unit system is asked at each call, here and in GetOffset and GetScale, so a switch shows
  // without reloading the variable.
  return unit ? unit->GetCaption(CurrentUnitSystem()).substr(0, kMaxUnitText) : "";
}

const TDeviceUnit* TVarItem::GetDeviceUnit() const {
  return IsUserDefined() ? nullptr : service_.GetUnit(uuid_);
}

double TVarItem::GetOffset() const {
  if (IsUserDefined()) return offset_;
  const TDeviceUnit* unit = GetDeviceUnit();
  return unit ? unit->GetUnitInfo(CurrentUnitSystem()).Offset : 0.0;
}

double TVarItem::GetScale() const {
  if (IsUserDefined()) return scale_;
  const TDeviceUnit* unit = GetDeviceUnit();
  // Together with the 0 of GetOffset, a scale of 1 leaves a value without unit unchanged.
  return unit ? unit->GetUnitInfo(CurrentUnitSystem()).Scale : 1.0;
}

int32_t TVarItem::GetVarTypeCode() const { return TVariableManager::GetVarTypeCode(var_type_); }


}  // namespace tav
