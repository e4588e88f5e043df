#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "comm/client/vesk_actor.h"
#include "data/units/unit_system.h"
#include "device/properties/property_list.h"
#include "device/properties/property_object.h"

namespace tav {

class TChoiceChild;
class TGenericDirParameter;
class TParameterService;
class TServiceClient;
class TSLNamedCollection;
class TVisibilityFlag;

// State flags of a parameter node.
enum TParameterFlag : uint32_t {
  pfChanged = 0x10000,       // the value changed since the node was made
  pfValid = 0x20000,         // the value was read, set or defaulted
  pfWritePending = 0x40000,  // queued for writing
  pfReadPending = 0x80000,   // queued for reading
  pfSetsVFlags = 0x100000,   // the node sets visibility flags
  pfVisible = 0x200000,
  // The node held a value once: a drive gave it or took it, or it was set or defaulted. Unlike
  // valid it stays, so that what a drive has is known when its values are to be read again.
  pfHeld = 0x400000,
};

// The AddrUsage word: which memory of the drive holds the value.
enum TAddrUsage : uint16_t {
  auRAMReadable = 0x0001,
  auRAMWritable = 0x0002,
  auROMReadable = 0x0004,
  auROMWritable = 0x0008,
  auLive = 0x0100,  // may be written while the drive's firmware runs
};

// The Permission bits that a user level reads and writes with: GUEST (level 1) 64, USER (3) 3,
// SERVICE (7) 12, DEVELOPER (15) 48, any other level 0.
uint8_t ParameterUserMask(int32_t user_level);

// A UPID in the UPID display mode: four or more upper-case hexadecimal digits and "h" in "HEX"
// (1234 is "04D2h"), else decimal.
std::string UPIDText(int32_t upid);

// A value as the windows show it.
struct TParameterValueText {
  static constexpr size_t kMaxValue = 64;
  static constexpr size_t kMaxUnit = 31;

  // Both cut to their longest length.
  TParameterValueText(std::string value = "", std::string unit = "");

  std::string Value;
  std::string Unit;

  // The value, and the unit after a blank when there is one.
  std::string WithUnit() const { return Unit.empty() ? Value : Value + " " + Unit; }
};

// The unit of a value in one unit system.
struct TParameterUnit {
  double Scale = 1.0;
  std::string Caption;
};

// One node of a drive's parameter tree, built from one record of a module's "ParameterArray":
// its identity (UPID, and DEVICE_UPID, under which the drive knows it), its place in the tree,
// caption, access rights, memory usage and state flags. The type classes hold the value and its
// texts; an operation that a type does not supply raises. A node owns its children and frees them
// first; it is entered in its service's two indexes from its creation to its end. GUI thread only.
class TParameter : public TPropertyObject {
 public:
  // Called when the answer to a request is in.
  using TDone = std::function<void(TVeskActor& actor)>;
  // May set stop to end the walk.
  using TVisitor = std::function<void(TParameter& node, bool& stop)>;

  // From a description record; a missing required key raises the record's error, a taken UPID or
  // DEVICE_UPID the index's "String list does not allow duplicates", and the node is entered in
  // neither index.
  TParameter(TParameterService& service, const TSLNamedCollection& definition);
  ~TParameter() override;
  TParameter(const TParameter&) = delete;
  TParameter& operator=(const TParameter&) = delete;

  // The value as texts, in a unit system and a display mode ("SCALED", "DEC", "HEX", "BIN").
  virtual TParameterValueText GetValueText(TUnitSystem system, const std::string& mode) const;
  // Parses a text into the pending value.
  virtual void SetValueText(const std::string& text, TUnitSystem system, const std::string& mode);
  virtual TParameterValueText GetDefaultText(TUnitSystem system, const std::string& mode) const;
  // The raw value as "HEX" or "DEC" text, empty in other modes.
  virtual std::string GetRawText(const std::string& mode) const;
  // An enumeration or radio child's own value.
  virtual std::string GetChildValueText(const std::string& mode) const;
  virtual double GetSIValue() const;
  virtual bool GetBoolValue() const;
  virtual void SetBoolValue(bool value);
  virtual int64_t GetRawValue() const;
  virtual double GetScaledValue(TUnitSystem system) const;
  virtual std::string GetStringValue() const;
  virtual void SetStringValue(const std::string& text);
  // Pending value := default, then ApplyValue.
  virtual void SetDefault(TUnitSystem system);
  virtual bool IsNumeric() const { return false; }
  virtual int32_t GetTag() const;
  virtual int32_t GetTag2() const;
  virtual TParameterUnit GetUnit(TUnitSystem system) const;
  // Appends a child; it becomes one level deeper than this node.
  virtual TParameter& AddChild(std::unique_ptr<TParameter> child);
  // On every node once all trees are loaded.
  virtual void TreeLoaded(bool /*online*/) {}
  // Makes the pending value current; sets changed when it differs or the node was not valid, and
  // valid.
  virtual void ApplyValue() {}
  // Sends the read request; done follows the answer. False when the node sends none.
  virtual bool ReadFromDevice(TDone done);
  // Takes the answer in the actor into the value.
  virtual void ReadDone(TVeskActor& /*actor*/) {}
  // Sends the write request of the pending value. False when the node sends none.
  virtual bool WriteToDevice(TDone done);
  // After a drive's answer to a write (kind 1) or an offline write (kind 2).
  virtual void WriteDone(TVeskActor& /*actor*/, int32_t /*kind*/) {}
  virtual bool IsValid() const { return TestFlag(pfValid); }
  // What an enumeration or radio child is to its directory, and the node as a directory; none
  // for other nodes. Asked of every node a walk meets, where a cast would cost more than the rest
  // of the visit.
  virtual const TChoiceChild* AsChoiceChild() const { return nullptr; }
  virtual const TGenericDirParameter* AsDirectory() const { return nullptr; }
  // A boolean sets the visibility flags it names while its value is true; other nodes set none.
  virtual void SetVFlags() {}
  virtual int64_t GetChildValue() const;
  // Checks a raw value against the limits and makes it the pending value.
  virtual void SetRawValue(TUnitSystem system, int64_t value);
  // The node's display mode; for a node whose value is a UPID the windows' UPID display mode.
  virtual std::string GetDisplayMode() const { return display_mode_; }

  // Queue the node in the client's open read or write batch, or clear its valid flag, at its
  // service; an enumeration or radio child does so for its directory, which holds its value.
  void Update(TServiceClient& client);
  void Modify(TServiceClient& client);
  void Invalidate(TServiceClient& client);

  // The Permission tests with a user mask.
  bool CanRead(uint8_t mask) const { return (permission_ & 0x55 & mask) != 0; }
  bool CanWrite(uint8_t mask) const { return (permission_ & 0xAA & mask) != 0; }

  bool IsBoolType() const;
  bool IsIntType() const;
  bool IsStringType() const;
  bool IsDirType() const;

  // Depth first, parents before children, without recursion; from the node itself when asked.
  void Iterate(bool include_self, const TVisitor& visit);
  void IterateChildren(const TVisitor& visit);

  bool TestFlag(uint32_t bits) const { return (flags_ & bits) != 0; }
  void SetFlag(uint32_t bits) { flags_ |= bits; }
  void ClearFlag(uint32_t bits) { flags_ &= ~bits; }
  uint32_t Flags() const { return flags_; }

  bool IsRelevant() const { return true; }
  // The tree name of the node's module; empty for the root.
  std::string GetTreeName() const;
  // The captions from the top directory down, joined by "\"; the root adds none.
  std::string GetPathName() const;
  // 1 caption, 2 DEVICE_UPID and 3 the parent's in the UPID display mode, 4 the child value in
  // the raw-data display mode, 5 the parent's caption; empty for any other accessor.
  std::string GetPropertyText(int32_t accessor) const;

  int32_t GetWizardUPIDCount() const { return static_cast<int32_t>(wizard_upids_.size()); }
  int64_t GetWizardUPID(int32_t index) const;
  bool HasWizardUPIDs() const { return !wizard_upids_.empty(); }

  int32_t UPID() const { return upid_; }
  int32_t DeviceUPID() const { return device_upid_; }
  const std::string& TypeName() const { return type_name_; }
  const std::string& Caption() const { return caption_; }
  uint8_t Permission() const { return permission_; }
  uint16_t AddrUsage() const { return addr_usage_; }
  int32_t Level() const { return level_; }
  int32_t TreeIndex() const { return tree_index_; }
  TVisibilityFlag* VisibilityFlag() const { return visibility_flag_; }
  TParameter* Parent() const { return parent_; }
  TParameter* NextSibling() const { return next_sibling_; }
  TParameter* FirstChild() const { return first_child_; }
  TParameterService& Service() const { return service_; }
  TPropertyList& Properties() { return properties_; }
  const TPropertyList& Properties() const { return properties_; }

  // Values of DEVICE_UPID from here on have nothing on the drive.
  static constexpr int32_t kNoDeviceValue = 0xFFFF;
  static constexpr size_t kMaxCaption = 63;

 protected:
  // The root: in the UPID index as "_ROOT", Permission 0x55, everything else empty.
  explicit TParameter(TParameterService& service);

  // The node that holds the value in a batch.
  virtual TParameter& ValueNode() { return *this; }

  // The type word and the property list title made of it and " Parameter".
  void SetTypeName(const std::string& type_name);
  // A read-only text property that reads GetPropertyText(accessor).
  void AddTextProperty(const std::string& name, int32_t accessor);
  // Frees the children, first to last; directories call it before their own end.
  void DeleteChildren();

  // The first bytes of a request: the memory sub-code (reads 00 ROM, else 01 RAM; writes 02 both,
  // 00 ROM, 01 RAM) and DEVICE_UPID low byte first. Empty when AddrUsage has no such bit.
  std::string ReadRequestHead() const;
  std::string WriteRequestHead() const;
  bool IsReadable() const { return (addr_usage_ & (auROMReadable | auRAMReadable)) != 0; }
  bool IsWritable() const { return (addr_usage_ & (auROMWritable | auRAMWritable)) != 0; }

  // The transfer of a value of width bytes, little-endian, by the commands 0x88 and 0x89; each
  // sender is false when the node sends nothing.
  bool SendValueRead(TDone done);
  bool SendValueWrite(int32_t width, int64_t value, TDone done);
  // The value of a read's answer, zero-extended: when the node is readable, the drive reported
  // no error and the answer holds width bytes (a shorter one is logged); else nothing.
  std::optional<int64_t> AnswerValue(TVeskActor& actor, int32_t width) const;
  // Whether the end of a write makes the pending value current: an offline write (kind 2), or
  // the drive's answer without error (kind 1) to a writable node.
  bool WriteTaken(TVeskActor& actor, int32_t kind) const;

  // Makes pending the current value; sets changed when they differ or the node was not valid,
  // and valid.
  template <class TValue>
  void ApplyPending(const TValue& pending, TValue& current) {
    if (pending == current && TestFlag(pfValid)) return;
    current = pending;
    SetFlag(pfChanged | pfValid | pfHeld);
  }

  // Raises "Parameter not valid" unless IsValid.
  void RequireValid() const;
  // Raises "<class>.<operation>: operation not supported".
  [[noreturn]] void RaiseNotSupported(const char* operation) const;

 private:
  friend class TParameterService;

  std::string UPIDIndexKey() const;

  // What a walk over thousands of nodes reads of each comes first, in one cache line.
  int32_t upid_ = 0;
  uint32_t flags_ = 0;
  int32_t tree_index_ = -1;  // none
  uint16_t addr_usage_ = 0;
  uint8_t permission_ = 0;
  bool root_ = false;
  TParameter* next_sibling_ = nullptr;
  std::string caption_;
  int32_t device_upid_ = 0;
  int32_t level_ = 0;
  TParameter* parent_ = nullptr;
  TParameter* first_child_ = nullptr;  // owned, with every next sibling
  TParameter* last_child_ = nullptr;
  TParameterService& service_;
  TVisibilityFlag* visibility_flag_ = nullptr;
  std::string type_name_;
  TPropertyList properties_;
  std::vector<int64_t> wizard_upids_;
  std::string display_mode_;
};

// The class of TNode as the parameter manager keeps it.
using TParameterClass = std::function<std::unique_ptr<TParameter>(
    TParameterService& service, const TSLNamedCollection& definition)>;

template <class TNode>
TParameterClass ParameterClassOf() {
  return [](TParameterService& service, const TSLNamedCollection& definition) {
    return std::make_unique<TNode>(service, definition);
  };
}

}  // namespace tav
