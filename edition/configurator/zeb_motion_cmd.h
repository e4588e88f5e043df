#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav {

class TDeviceUnit;
class TSLDictionary;
class TSLObject;

// The drive's device unit of a number, nullptr when it has none.
using TZebUnitLookup = std::function<const TDeviceUnit*(int32_t number)>;

// One parameter of an edition motion command: where its value lies in the command's 32-byte
// block, its width and sign, and the device unit that converts it. Limits are raw device units.
// One of "Kind" 'Position' is a position the axis goes to, which also lies within the drive's
// positions.
class TZebMotionCmdPar {
 public:
  enum TValueType : uint8_t { vtSInt32 = 0, vtUInt32 = 1, vtSInt16 = 2, vtUInt16 = 3 };

  // From a parameter dictionary; raises for a type word other than the four, a unit the drive
  // does not have or a value that would not lie inside the block (index: the parameter's, from
  // 0, in the messages).
  TZebMotionCmdPar(const TSLDictionary& definition, const TZebUnitLookup& units, int32_t index,
                   const std::string& command_caption);

  std::string GetCaption() const;
  const std::string& RawCaption() const { return caption_; }
  int32_t UnitNumber() const { return unit_number_; }
  const TDeviceUnit& Unit() const { return *unit_; }
  int32_t ByteOffset() const { return byte_offset_; }
  TValueType ValueType() const { return value_type_; }
  int32_t Width() const { return value_type_ <= vtUInt32 ? 4 : 2; }
  bool IsSigned() const { return value_type_ == vtSInt32 || value_type_ == vtSInt16; }
  double DefaultValue() const { return default_value_; }
  int64_t LowerLimit() const { return lower_limit_; }
  int64_t UpperLimit() const { return upper_limit_; }
  bool IsPosition() const { return position_; }

 private:
  std::string caption_;
  int32_t unit_number_;
  const TDeviceUnit* unit_;  // the drive's unit service keeps it
  int32_t byte_offset_;
  TValueType value_type_;
  double default_value_;
  int64_t lower_limit_;
  int64_t upper_limit_;
  bool position_;
};

// One command of the edition's definition file: the drive motion command by master and sub ID,
// its caption and its parameters in display order.
class TZebMotionCmd {
 public:
  TZebMotionCmd(const TSLDictionary& definition, const TZebUnitLookup& units);

  std::string GetCaption() const;
  int32_t MasterID() const { return master_id_; }
  int32_t SubID() const { return sub_id_; }
  int32_t ParameterCount() const { return static_cast<int32_t>(parameters_.size()); }
  const TZebMotionCmdPar& Parameter(int32_t index) const { return *parameters_.at(index); }

 private:
  std::string caption_;
  int32_t master_id_;
  int32_t sub_id_;
  std::vector<std::unique_ptr<TZebMotionCmdPar>> parameters_;
};

using TZebMotionCmdList = std::vector<std::unique_ptr<TZebMotionCmd>>;

// The commands of a definition file's contents: none unless it is a dictionary of "Type" "Zeb
// Command Definition File", "Version" 0 and an array "ZebConfiguratorCmdArr"; a command that
// cannot be built raises and ends the reading.
TZebMotionCmdList ReadZebCommandDefinitions(const TSLObject* contents, const TZebUnitLookup& units);

}  // namespace tav
