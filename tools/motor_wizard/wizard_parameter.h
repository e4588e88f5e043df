#pragma once

#include <cstdint>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TParameter;
class TParameterService;

// An item of an actuator definition that stands for one parameter of the drive's tree (by its
// UPID): the value the wizard recommends (DefValue), the one it will write (ActualValue) and the
// one shown and computed (Value). Built from its entry of "MCParameters" or "ZebParameters" and
// the drive's parameter service (nullptr when the device has none); a key of the wrong type
// raises the dictionary's error.
class TWizardParameter {
 public:
  TWizardParameter(const TSLDictionary& definition, TParameterService* service);
  virtual ~TWizardParameter() = default;
  TWizardParameter(const TWizardParameter&) = delete;
  TWizardParameter& operator=(const TWizardParameter&) = delete;

  // The language text of CaptionKey when UseCaptionKey, else Caption.
  std::string GetCaption() const;
  // The start values after a load, from the drive's node of TreeUPID.
  virtual void TakeStartValues(const TParameter& node, bool new_actuator) = 0;
  // Takes the "Value" of an "OnSelect" or case item as DefValue and Value, and as ActualValue
  // unless the actual values are kept.
  virtual void Assign(const TSLDictionary& item, bool keep_actual) = 0;

  std::string Name;
  std::string Caption;
  std::string CaptionKey;
  bool UseCaptionKey = false;
  int32_t TreeUPID = 0;
  bool StartWithTreeValue = false;
  bool ReadOnlyPar = false;
  TRef<TSLArray> OnChange;  // nullptr without "OnChange"
  bool Error = false;
  bool Warning = false;  // shown in the dialog's list; unlike Error, it does not block Finish
  bool InTree = false;
  std::string Message;

 protected:
  // The drive's node of TreeUPID, nullptr when the device lacks it.
  TParameter* TreeNode(TParameterService* service) const;
};

// The three values of one kind and the rules for start values and select assignments.
template <class T>
class TWizParValues : public TWizardParameter {
 public:
  using TWizardParameter::TWizardParameter;

  void TakeStartValues(const TParameter& node, bool new_actuator) override {
    const T drive = DriveValue(node);
    ActualValue = new_actuator && !ReadOnlyPar ? DefValue : drive;
    Value = ReadOnlyPar || (StartWithTreeValue && !new_actuator) ? drive : DefValue;
  }
  void Assign(const TSLDictionary& item, bool keep_actual) override {
    DefValue = Value = ItemValue(item);
    if (!keep_actual) ActualValue = Value;
  }

  T DefValue{};
  T ActualValue{};
  T Value{};

 protected:
  virtual T DriveValue(const TParameter& node) const = 0;
  virtual T ItemValue(const TSLDictionary& item) const = 0;
};

// A number, held in the SI unit system of the drive parameter's unit.
class TWizParDouble final : public TWizParValues<double> {
 public:
  // A node at TreeUPID that is no integer parameter raises.
  TWizParDouble(const TSLDictionary& definition, TParameterService* service);

  double MinValue = 0.0;
  double MaxValue = 0.0;
  int32_t UnitUUID = 0;

 protected:
  double DriveValue(const TParameter& node) const override;
  double ItemValue(const TSLDictionary& item) const override { return item.GetReal("Value"); }
};

// A text, as the drive parameter shows it in its display mode.
class TWizParString final : public TWizParValues<std::string> {
 public:
  TWizParString(const TSLDictionary& definition, TParameterService* service);

 protected:
  std::string DriveValue(const TParameter& node) const override;
  std::string ItemValue(const TSLDictionary& item) const override {
    return item.GetString("Value");
  }
};

class TWizParBoolean final : public TWizParValues<bool> {
 public:
  TWizParBoolean(const TSLDictionary& definition, TParameterService* service);

 protected:
  bool DriveValue(const TParameter& node) const override;
  bool ItemValue(const TSLDictionary& item) const override { return item.GetBoolean("Value"); }
};

}  // namespace tav
