#pragma once

#include <cstdint>
#include <string>

#include "data/units/unit_system.h"
#include "data/variables/var_item_class.h"
#include "device/properties/property_list.h"
#include "device/properties/property_object.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TDeviceUnit;
class TSLNamedCollection;
class TVeskActor;
class TVeskConnection;

// Members of a variable's state set, bits 0 to 15.
enum TVarState : uint8_t {
  vsValid = 1,  // Data holds a value read from or written to the drive
  vsShown = 2,
  vsReadRequested = 7,
  vsWriteRequested = 8,
  vsReadInProgress = 9,
  vsWriteInProgress = 10,
  vsDeleted = 12,  // freed at the service's next update procedure
};

// One watched value of a drive: its raw bytes as the drive holds them (least significant first),
// its definition and its state in the variable service's batches. A device variable is declared
// by the drive's module definitions and read and written by its UPID; a user-defined variable
// addresses the drive's memory. Each type is a class registered with the variable manager under
// its type name. What changes the model works inside the service provider's update bracket and
// tells the service's listeners. GUI thread only.
class TVarItem : public TPropertyObject {
 public:
  static constexpr size_t kMaxUnitText = 31;

  // Permission 3, AddrUsage 257, Scale 1, display mode "HEX", shown; UUID and DeviceUPID -1. The
  // property list has "Name", then for a device variable "UPID", both read-only, for a
  // user-defined one "Address (HEX)".
  TVarItem(TVariableService& service, TVarKind kind, TDirItem& section);
  ~TVarItem() override;
  TVarItem(const TVarItem&) = delete;
  TVarItem& operator=(const TVarItem&) = delete;

  // The raw value as the display mode shows it, the unit included.
  virtual std::string DataToText(const std::string& data) const = 0;
  // A text of the display mode as raw value; a text that is none raises.
  virtual std::string TextToData(const std::string& text) const = 0;
  // The raw value in "HEX" or "DEC"; empty in the base.
  virtual std::string GetRawText(const std::string& mode) const;
  // Empties the name and the address, UUID and DeviceUPID -1, not valid.
  virtual void Clear();
  // A copy of the definition template with the variable's fields: "Scale", "Offset", "UnitStr",
  // "VarType", "DisplayMode", "Permission", "AddrUsage", "Caption" and "Data", then "Address" for
  // a user-defined variable, or "UPID" (the DeviceUPID), "UUID", "MinValue", "MaxValue" and
  // "DefValue" for a device variable.
  virtual TRef<TSLDictionary> GetDefinition() const;
  // Clear, then the keys of a definition, each optional but "UPID" of a device variable:
  // "Caption", "DisplayMode", "AddrUsage", "Permission", "Data", "VarType", "AdditionalFunction";
  // for a device variable "DEVICE_UPID" (else "UPID" is both UPIDs), "DefValue", "MinValue",
  // "MaxValue" and "UUID"; for a user-defined one "Address", "Scale", "Offset" and "UnitStr" (cut
  // to 31 characters). A missing required key or an ill-typed one raises the dictionary's error,
  // an integer outside its field "<class>.LoadDefinition: <key> <value> out of range".
  virtual void LoadDefinition(const TSLNamedCollection& definition);
  // The number of raw bytes a transfer reads.
  virtual int32_t GetDataSize() const { return static_cast<int32_t>(data_.size()); }

  // DataToText of Data when valid, else empty.
  std::string GetValueText() const;
  // TextToData, then SetData; a text that does not convert raises and changes nothing.
  void SetValueText(const std::string& text);
  // Stores the first DataSize bytes and makes the variable valid; nothing when they equal Data and
  // the variable is valid. Fewer bytes raise "<class>.SetData: <n> bytes, <size> needed".
  virtual void SetData(const std::string& data);
  const std::string& GetData() const { return data_; }
  // Data becomes size zero bytes.
  void SetDataSize(int32_t size);

  // The property texts by access index: 1 the address text, 2 the name, 3 the value text, 14 the
  // DeviceUPID in the UPID display mode; empty for any other.
  virtual std::string GetPropertyText(int32_t index) const;
  // Index 1 the address text, 2 the name, 3 the value text; any other changes nothing. Inside the
  // provider's update bracket.
  virtual void SetPropertyText(int32_t index, const std::string& text);

  void SetName(const std::string& name);  // tells of a renamed variable
  void SetAddress(uint32_t address);      // as well
  void SetBitNumber(uint8_t bit);         // as well
  // The low 16 bits of the address as four upper-case hexadecimal digits, after the high 16 bits
  // and ":" when the address is above FFFF.
  virtual std::string GetAddressText() const;
  // The first ":" goes; hexadecimal digits after "." give the bit number, those before it the
  // address. A text that is no hexadecimal number raises the number reader's error, a bit number
  // above 15 "Bit number <bit> out of range (0 to 15)".
  void SetAddressText(const std::string& text);
  // Marks the variable deleted, to be freed at the next update procedure.
  void Delete();
  // Marks it for the next batch, with the section and the service; while a batch is on its way
  // each raises "internal error". The first mark sets its place in the batch.
  void RequestRead();
  void RequestWrite();
  // Where the batch sends it: the service's count of marks when it was first marked.
  uint64_t MarkOrder() const { return mark_order_; }
  // The variable's part of a batch: a requested write, then a requested read, each as one record
  // of the actor, made by the connection's pattern objects; a request becomes one in progress and
  // the variable is not valid until its answer. A request that raises is no longer requested.
  void AddTransfer(TVeskActor& actor, const TVeskConnection& connection);
  // Takes the answers to the records AddTransfer put, from the actor's current record on, and
  // moves past them. A write the drive did makes the variable valid; a read it did stores the
  // answer and makes it valid, unless the answer is shorter than the value. Anything else leaves
  // the variable not valid.
  void TakeResult(TVeskActor& actor, const TVeskConnection& connection);

  void SetState(TVarState member) { state_ |= static_cast<uint16_t>(1u << member); }
  void ClearState(TVarState member) { state_ &= static_cast<uint16_t>(~(1u << member)); }
  bool TestState(TVarState member) const { return (state_ >> member) & 1u; }
  bool IsValid() const { return TestState(vsValid); }

  // A UPID as the windows' UPID display mode shows it: at least four lower-case hexadecimal digits
  // and "h" in "HEX", else decimal.
  static std::string UPIDText(int32_t upid);

  // The user-defined variable's name, "_", its address and "_" and its bit number, both decimal;
  // Key for a device variable.
  std::string GetKey() const;
  // UnitStr for a user-defined variable; for a device variable the caption of its device unit in
  // the current unit system, empty without unit. At most 31 characters.
  std::string GetUnitText() const;
  // The device unit of UUID, nullptr for a user-defined variable or a drive without the unit.
  const TDeviceUnit* GetDeviceUnit() const;
  // Offset and Scale for a user-defined variable; for a device variable those of its device unit
  // in the current unit system, 0 and 1 without unit.
  double GetOffset() const;
  double GetScale() const;
  // The variable manager's code of VarType.
  int32_t GetVarTypeCode() const;

  TVariableService& Service() const { return service_; }
  TDirItem& Section() const { return section_; }
  TVarKind Kind() const { return kind_; }
  bool IsUserDefined() const { return kind_ == vkUserDefined; }
  const std::string& Name() const { return name_; }
  const std::string& Key() const { return key_; }
  void SetKey(const std::string& key) { key_ = key; }
  const std::string& VarType() const { return var_type_; }
  void SetVarType(const std::string& var_type) { var_type_ = var_type; }
  const std::string& DisplayMode() const { return display_mode_; }
  void SetDisplayMode(const std::string& mode) { display_mode_ = mode; }
  uint8_t Permission() const { return permission_; }
  uint16_t AddrUsage() const { return addr_usage_; }
  int32_t DeviceUPID() const { return device_upid_; }
  int32_t UPID() const { return upid_; }
  int32_t UUID() const { return uuid_; }
  // The limits and the default of a device variable as its definition gives them.
  int64_t MinValue() const { return min_value_; }
  int64_t MaxValue() const { return max_value_; }
  int64_t DefValue() const { return def_value_; }
  uint32_t Address() const { return address_; }
  uint8_t Bit() const { return bit_; }
  const std::string& UnitStr() const { return unit_str_; }
  // Whether windows show the value a second time, scaled by the unit of the parameter of a UPID.
  bool UPIDScale() const { return upid_scale_; }
  int32_t UPIDScaleUPID() const { return upid_scale_upid_; }
  void SetUPIDScale(bool scale, int32_t upid) {
    upid_scale_ = scale;
    upid_scale_upid_ = upid;
  }
  TPropertyList& Properties() { return properties_; }
  const TPropertyList& Properties() const { return properties_; }

 protected:
  // The record of a write: a user-defined variable writes Data as a block at its address, a
  // device variable its value by UPID.
  virtual void PutWriteRequest(TVeskActor& actor, const TVeskConnection& connection) const;
  // The record of a read: GetDataSize bytes at the address, or the value by UPID.
  virtual void PutReadRequest(TVeskActor& actor, const TVeskConnection& connection) const;
  // The data of the answer to the read in the actor's current record.
  virtual std::string ReadAnswer(TVeskActor& actor, const TVeskConnection& connection) const;
  // A copy of the definition template with "VarType", "Caption", "Permission" and "Data", then
  // "Address" for a user-defined variable or "UPID" (the DeviceUPID) for a device variable: what
  // every type writes.
  TRef<TSLDictionary> CommonDefinition() const;
  // The sub-code and the DeviceUPID, low byte first, that a value by UPID begins with.
  std::string ValueRequest() const;
  // Data as it stands, without the size check of SetData; inside the provider's update bracket.
  void StoreData(const std::string& data);

  TRef<TSLDictionary> definition_template_;
  TPropertyList properties_;
  double offset_ = 0.0;  // user-defined scaling
  double scale_ = 1.0;
  std::string unit_str_;

 private:
  // The request with the section's and the service's marks.
  void Mark(TVarState request);

  TVariableService& service_;
  TDirItem& section_;
  TVarKind kind_;
  std::string name_;
  std::string key_;
  uint8_t permission_ = 3;
  uint16_t addr_usage_ = 257;
  int64_t min_value_ = 0;
  int64_t max_value_ = 0;
  int64_t def_value_ = 0;
  int32_t device_upid_ = -1;
  int32_t upid_ = 0;
  int32_t uuid_ = -1;
  std::string data_;
  bool upid_scale_ = false;
  int32_t upid_scale_upid_ = 0;
  uint16_t state_ = 1u << vsShown;
  uint64_t mark_order_ = 0;
  std::string var_type_;
  uint32_t address_ = 0;
  uint8_t bit_ = 0;
  std::string display_mode_ = "HEX";
};

}  // namespace tav
