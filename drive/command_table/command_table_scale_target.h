#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "drive/control_panel/motion_cmd_par.h"

namespace tav {

class TCommandTableService;
class TDeviceUnit;
class TParameter;
class TVarItem;

// What a value scaled by a UPID is shown and typed in: the parameter or variable that the
// command's scale parameter names, when the user sees it. An integer target lends its display
// mode and unit, a boolean, radio or enumeration target its choices; anything else, or nothing
// found, leaves the value raw in the raw-data display mode.
class TCommandTableScaleTarget {
 public:
  // How a typed value is read.
  struct TInput {
    bool Hex = false;
    bool Scaled = false;
    int32_t ParType = mpSInt32;
    const TDeviceUnit* Unit = nullptr;  // none: unscaled, no caption
  };

  // The target of value index among the command's values.
  TCommandTableScaleTarget(const TCommandTableService& service,
                           const std::vector<TMotionCmdParValue>& values, size_t index,
                           uint8_t access_mask);

  // The text after the label in the list and the printout; problem is set for a choice that
  // names nothing.
  std::string ListText(int64_t value, bool& problem) const;
  // The edit's text and the hint beside it in the window.
  std::string EditText(int64_t value) const;
  std::string InfoText(int64_t value) const;
  // The mode, type and unit a typed value is read in; definition is the scaled value's own.
  TInput Input(const TMotionCmdPar& definition) const;

  // Whether a variable is seen with the access mask: it and its section share a read bit.
  static bool VariableVisible(const TVarItem& variable, uint8_t access_mask);

 private:
  enum TKind { tkRaw, tkInteger, tkBool, tkRadioBit, tkChoice16, tkEnum8 };

  void FindParameter(const TParameter& parameter, uint8_t access_mask);
  void FindVariable(const TVarItem& variable);
  int64_t Shown(int64_t value) const;
  // The chosen value's caption, or empty when no choice has it.
  const std::string* ChoiceCaption(int64_t shown) const;
  std::string ChoiceList() const;

  TKind kind_ = tkRaw;
  bool unsigned_ = false;
  std::string mode_;                   // an integer's display mode
  const TDeviceUnit* unit_ = nullptr;  // an integer's unit
  std::vector<std::pair<int64_t, std::string>> choices_;  // values masked as shown
};

}  // namespace tav
