/*
 * Builds the nodes of a drive's parameter tree, links them and gives the type classes the parts of
 * a transfer they share. A constructor fills the node from its record and enters it in the service
 * as its last step; AddChild then hands it to its parent. A value read goes out through
 * SendValueRead and its answer is decoded by AnswerValue; a write goes out through SendValueWrite
 * and WriteTaken decides whether it counts. The service must outlive its nodes, because each
 * destructor calls it.
 */
#include "data/parameters/parameter.h"

#include <typeinfo>
#include <utility>
#include <vector>

#include "comm/server/protocol_values.h"
#include "data/display/display_modes.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_bool_parameter.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/generic_str_parameter.h"
#include "device/properties/help_texts.h"
#include "device/properties/string_property.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

// Each level owns a pair of bits, the lower for reading and the upper for writing: USER's 3 is bit
// 0 (in 0x55) and bit 1 (in 0xAA). Level 1 gets bit 6 alone, so it can read but never write. An
// unknown level gets 0, which fails both tests.
uint8_t ParameterUserMask(int32_t user_level) {
  switch (user_level) {
    case 1:
      return 64;
    case 3:
      return 3;
    case 7:
      return 12;
    case 15:
      return 48;
    default:
      return 0;
  }
}

std::string UPIDText(int32_t upid) {
  // The cast shows a negative UPID as its 32-bit pattern: -1 gives "FFFFFFFFh".
  if (DisplayModes.UPIDDispMode == "HEX") return Format("%4.4X", static_cast<uint32_t>(upid)) + "h";
  return std::to_string(upid);
}

TParameterValueText::TParameterValueText(std::string value, std::string unit)
    : Value(std::move(value)), Unit(std::move(unit)) {
  if (Value.size() > kMaxValue) Value.resize(kMaxValue);
  if (Unit.size() > kMaxUnit) Unit.resize(kMaxUnit);
}

TParameter::TParameter(TParameterService& service, const TSLNamedCollection& definition)
    : service_(service) {
  upid_ = static_cast<int32_t>(definition.GetInteger("UPID"));
  // A record without DEVICE_UPID is known to the drive under its UPID.
  device_upid_ = definition.Exists("DEVICE_UPID")
                     ? static_cast<int32_t>(definition.GetInteger("DEVICE_UPID"))
                     : upid_;
  level_ = static_cast<int32_t>(definition.GetInteger("Level"));
  caption_ = definition.GetString("Caption").substr(0, kMaxCaption);
  permission_ = static_cast<uint8_t>(definition.GetInteger("Permission"));
  addr_usage_ = static_cast<uint16_t>(definition.GetInteger("AddrUsage"));
  if (definition.Exists("DisplayMode")) display_mode_ = definition.GetString("DisplayMode");
  const std::string flag = definition.GetString("UseVFlag");
  if (!flag.empty()) visibility_flag_ = &service.Visibility().GetFlag(flag);
  if (definition.Exists("WizardUPIDList")) {
    const auto& upids = As<TSLArray>(definition.GetObjWithName("WizardUPIDList"));
    for (int32_t i = 0; i < upids.GetCount(); ++i) wizard_upids_.push_back(upids.GetInteger(i));
  }
  // The node belongs to the tree name added last, so the service must have a module's tree name
  // before that module's nodes are built. With three names the index is 2; with none it is -1.
  tree_index_ = service.GetTreeNameCount() - 1;
  properties_.Title = "Parameter";
  AddHelpTexts(properties_, definition);
  // Last: from here on the destructor takes the node out of the indexes again.
  service.EnterNode(*this);
}

TParameter::TParameter(TParameterService& service)
    : permission_(0x55), root_(true), service_(service) {
  properties_.Title = "Parameter";
  service.EnterNode(*this);
}

TParameter::~TParameter() {
  // The children go while this node is still indexed; each child's destructor takes out its own
  // entries and its subtree, so recursion is only as deep as the tree.
  DeleteChildren();
  service_.RemoveNode(*this);
}

void TParameter::DeleteChildren() {
  // A directory may hold thousands of children: one loop, no recursion along the siblings.
  for (TParameter* child = first_child_; child;) {
    // The link is read before the delete, as it lies in the node being freed.
    TParameter* next = child->next_sibling_;
    delete child;
    child = next;
  }
  // Cleared so that the destructor's own call finds nothing left when a directory has already
  // freed its children.
  first_child_ = last_child_ = nullptr;
}

TParameterValueText TParameter::GetValueText(TUnitSystem, const std::string&) const {
  RaiseNotSupported("GetValueText");
}

void TParameter::SetValueText(const std::string&, TUnitSystem, const std::string&) {
  RaiseNotSupported("SetValueText");
}

TParameterValueText TParameter::GetDefaultText(TUnitSystem, const std::string&) const {
  RaiseNotSupported("GetDefaultText");
}

std::string TParameter::GetRawText(const std::string&) const { RaiseNotSupported("GetRawText"); }

std::string TParameter::GetChildValueText(const std::string&) const {
  RaiseNotSupported("GetChildValueText");
}

double TParameter::GetSIValue() const { RaiseNotSupported("GetSIValue"); }

bool TParameter::GetBoolValue() const { RaiseNotSupported("GetBoolValue"); }

void TParameter::SetBoolValue(bool) { RaiseNotSupported("SetBoolValue"); }

int64_t TParameter::GetRawValue() const { RaiseNotSupported("GetRawValue"); }

double TParameter::GetScaledValue(TUnitSystem) const { RaiseNotSupported("GetScaledValue"); }

std::string TParameter::GetStringValue() const { RaiseNotSupported("GetStringValue"); }

void TParameter::SetStringValue(const std::string&) { RaiseNotSupported("SetStringValue"); }

void TParameter::SetDefault(TUnitSystem) { RaiseNotSupported("SetDefault"); }

int32_t TParameter::GetTag() const { RaiseNotSupported("GetTag"); }

int32_t TParameter::GetTag2() const { RaiseNotSupported("GetTag2"); }

// Unlike the value operations this does not raise: a node without a unit answers scale 1 and an
// empty caption.
TParameterUnit TParameter::GetUnit(TUnitSystem) const { return {}; }

TParameter& TParameter::AddChild(std::unique_ptr<TParameter> child) {
  // From here the tree owns the node through raw links, so child must not be null or already hang
  // in another list.
  TParameter& node = *child.release();
  node.parent_ = this;
  // Replaces the level read from the record. Only this node is changed, so children it already has
  // keep their old levels.
  node.level_ = level_ + 1;
  node.next_sibling_ = nullptr;
  if (last_child_) {
    last_child_->next_sibling_ = &node;
  } else {
    first_child_ = &node;
  }
  last_child_ = &node;
  return node;
}

// The base sends nothing, so done is dropped uncalled; a caller must go by the false result.
bool TParameter::ReadFromDevice(TDone) { return false; }

bool TParameter::WriteToDevice(TDone) { return false; }

int64_t TParameter::GetChildValue() const { RaiseNotSupported("GetChildValue"); }

void TParameter::SetRawValue(TUnitSystem, int64_t) { RaiseNotSupported("SetRawValue"); }

bool TParameter::IsBoolType() const { return dynamic_cast<const TGenericBoolParameter*>(this); }

bool TParameter::IsIntType() const { return dynamic_cast<const TGenericIntParameter*>(this); }

bool TParameter::IsStringType() const { return dynamic_cast<const TGenericStrParameter*>(this); }

bool TParameter::IsDirType() const { return AsDirectory(); }

void TParameter::Update(TServiceClient& client) {
  service_.ParameterUpdate(ValueNode(), client);
}

void TParameter::Modify(TServiceClient& client) {
  service_.ParameterModify(ValueNode(), client);
}

void TParameter::Invalidate(TServiceClient& client) {
  service_.ParameterInvalidate(ValueNode(), client);
}

void TParameter::Iterate(bool include_self, const TVisitor& visit) {
  bool stop = false;
  if (include_self) {
    visit(*this, stop);
    if (stop) return;
  }
  TParameter* node = first_child_;
  while (node) {
    visit(*node, stop);
    if (stop) return;
    // Goes down first, then to the next sibling, climbing until an ancestor has one. From A with
    // children B and C, and D below B, the order is B, D, C. The climb ends at the start node, so
    // its own siblings are not visited. The links are read after the visit, so a visitor must not
    // free the node it is given.
    if (node->first_child_) {
      node = node->first_child_;
      continue;
    }
    while (node != this && !node->next_sibling_) node = node->parent_;
    node = node == this ? nullptr : node->next_sibling_;
  }
}

void TParameter::IterateChildren(const TVisitor& visit) {
  bool stop = false;
  for (TParameter* child = first_child_; child && !stop; child = child->next_sibling_) {
    // A directory's thousands of nodes lie apart in memory: fetch the next during this visit.
    __builtin_prefetch(child->next_sibling_);
    visit(*child, stop);
  }
}

std::string TParameter::GetTreeName() const { return service_.GetTreeName(tree_index_); }

std::string TParameter::GetPathName() const {
  // Exports ask it for every row: the captions are joined in one string, not one per ancestor.
  std::vector<const std::string*> ancestors;
  size_t length = caption_.size();
  for (const TParameter* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    // An empty caption, such as the root's, would otherwise leave a stray backslash in the path.
    if (ancestor->caption_.empty()) continue;
    ancestors.push_back(&ancestor->caption_);
    // One more for the backslash: "Drive", "Motor" and "Current" make 5+1+5+1+7 = 19 characters,
    // reserved at once.
    length += ancestor->caption_.size() + 1;
  }
  std::string path;
  path.reserve(length);
  // The ancestors were gathered from the parent upward, so they are joined in reverse.
  for (auto caption = ancestors.rbegin(); caption != ancestors.rend(); ++caption) {
    path += **caption;
    path += '\\';
  }
  return path += caption_;
}

std::string TParameter::GetPropertyText(int32_t accessor) const {
  switch (accessor) {
    case 1:
      return caption_;
    case 2:
      return UPIDText(device_upid_);
    case 3:
      return parent_ ? UPIDText(parent_->device_upid_) : "";
    case 4:
      // Raises for a type without a child value, so accessor 4 fits only types that supply
      // GetChildValueText.
      return GetChildValueText(DisplayModes.RawDataDispMode);
    case 5:
      return parent_ ? parent_->caption_ : "";
    default:
      return "";
  }
}

int64_t TParameter::GetWizardUPID(int32_t index) const {
  if (index < 0 || index >= GetWizardUPIDCount()) {
    throw Exception(Format("%s.GetWizardUPID: index %d out of range",
                           ClassNameOf(typeid(*this)).c_str(), index));
  }
  return wizard_upids_[static_cast<size_t>(index)];
}

void TParameter::SetTypeName(const std::string& type_name) {
  type_name_ = type_name;
  properties_.Title = type_name + " Parameter";
}

void TParameter::AddTextProperty(const std::string& name, int32_t accessor) {
  auto& property = properties_.AddProperty<TStringProperty>(name);
  property.ReadOnly = true;
  property.SetAccessors(accessor, nullptr, [](TPropertyObject& node, int32_t index) {
    return dynamic_cast<TParameter&>(node).GetPropertyText(index);
  });
}

namespace {
// Makes three bytes: sub-code 1 and DEVICE_UPID 1234 (0x04D2) give 01 D2 04.
std::string RequestHead(uint8_t sub_code, int32_t device_upid) {
  return std::string(1, static_cast<char>(sub_code)) + Int64ToBytesLE(2, device_upid);
}
}  // namespace

std::string TParameter::ReadRequestHead() const {
  // ROM is preferred when both memories can be read: AddrUsage 0x0005 gives sub-code 0.
  if (addr_usage_ & auROMReadable) return RequestHead(0, device_upid_);
  if (addr_usage_ & auRAMReadable) return RequestHead(1, device_upid_);
  return "";
}

std::string TParameter::WriteRequestHead() const {
  const bool rom = addr_usage_ & auROMWritable;
  const bool ram = addr_usage_ & auRAMWritable;
  // Tested before the single memories, or a node writable in both would be written in one only:
  // 0x000A gives sub-code 2.
  if (rom && ram) return RequestHead(2, device_upid_);
  if (rom) return RequestHead(0, device_upid_);
  if (ram) return RequestHead(1, device_upid_);
  return "";
}

bool TParameter::SendValueRead(TDone done) {
  const std::string head = ReadRequestHead();
  // With an empty head the service is not called, and done never runs.
  return !head.empty() && service_.SendRead(head, std::move(done));
}

bool TParameter::SendValueWrite(int32_t width, int64_t value, TDone done) {
  const std::string head = WriteRequestHead();
  // The value follows the head: 300 in two bytes adds 2C 01.
  return !head.empty() && service_.SendWrite(head + Int64ToBytesLE(width, value), std::move(done));
}

std::optional<int64_t> TParameter::AnswerValue(TVeskActor& actor, int32_t width) const {
  if (!IsReadable() || actor.GetResult() != 0) return std::nullopt;
  const std::string data = service_.AnswerData(actor);
  // A longer answer is accepted. The result is zero-extended, so FF FF in two bytes is 65535, and
  // a signed type must extend the sign itself.
  if (data.size() < static_cast<size_t>(width)) {
    DebugError(Format("%s parameter %d: the answer of %d bytes is shorter than the value",
                      type_name_.c_str(), upid_, static_cast<int32_t>(data.size())));
    return std::nullopt;
  }
  return BytesToInt64LE(data, width);
}

bool TParameter::WriteTaken(TVeskActor& actor, int32_t kind) const {
  // An offline write has no drive answer, so kind 2 is decided without looking at the actor.
  return kind == 2 || (kind == 1 && IsWritable() && actor.GetResult() == 0);
}

void TParameter::RequireValid() const {
  if (!IsValid()) throw Exception("Parameter not valid");
}

void TParameter::RaiseNotSupported(const char* operation) const {
  // typeid of the object names its actual class, which shows the type that lacks the operation.
  throw Exception(
      Format("%s.%s: operation not supported", ClassNameOf(typeid(*this)).c_str(), operation));
}

// The root's UPID stays 0, so its own key keeps it apart from a parameter with UPID 0.
std::string TParameter::UPIDIndexKey() const { return root_ ? "_ROOT" : std::to_string(upid_); }

}  // namespace tav
