#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/visibility/bit_stack.h"
#include "data/visibility/visibility_flag.h"
#include "runtime/objects/name_index.h"

namespace tav {

class TSLDictionary;

// The visibility flags of one service by name, and the order in which the computed ones are
// evaluated: level by level, each flag above every flag its equation names.
//
// The owning service loads every module definition in module order, then evaluates:
//   controller.ClearAll();
//   do { controller.StoreValues(); /* parameters set flags */ controller.CalculateAll(); }
//   while (!controller.Unchanged());
class TVisibilityController {
 public:
  // Adds the flags of the definition's "VisibilityFlags" (nothing without it). Each entry has
  // "Type" (its first character counts: 'B' a plain flag, 'C' one computed from "Equation", an
  // array of tokens, 'I' one an earlier module defined) and "Name". Equations are set once all
  // flags of the array are there, then the levels are placed anew. An error raises, keeping the
  // flags added before it: "unknow visibility flag type '<type>' for '<name>'", the duplicate and
  // not-found errors, those of the equations and of SetupCalcOrder.
  void LoadFlags(const TSLDictionary& module_definition);

  // A new flag of Value 0; a name that is there already, in any letter case, raises "String list
  // does not allow duplicates".
  TVisibilityFlag& AddFlag(const std::string& name);
  // Raises "visibility flag with name '<name>' not found" when there is none.
  TVisibilityFlag& GetFlag(const std::string& name) const;
  int32_t GetFlagCount() const { return flags_.Count(); }

  // Places every flag on its level; flags that cannot be placed, as they name themselves or each
  // other, raise "TVisibilityController.SetupCalcOrder: circular references".
  void SetupCalcOrder();
  uint8_t LevelCount() const { return level_count_; }  // the highest level in use

  void ClearAll();         // every Value 0
  void StoreValues();      // every PreviousValue := Value
  void CalculateAll();     // the computed flags, level by level, in name order within a level
  bool Unchanged() const;  // every Value equal to its PreviousValue

 private:
  TNameIndex<std::unique_ptr<TVisibilityFlag>> flags_;
  TBitStack stack_;
  uint8_t level_count_ = 0;
};

}  // namespace tav
