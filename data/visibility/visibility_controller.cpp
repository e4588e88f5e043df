/*
 * Loads visibility flags from module definitions and evaluates the computed ones in dependency
 * order. LoadFlags adds the flags, gives the computed ones their equations and has SetupCalcOrder
 * assign levels; CalculateAll then walks those levels with one shared stack_. StoreValues and
 * Unchanged enclose a round, so that the caller can repeat it until no Value moves.
 */
#include "data/visibility/visibility_controller.h"

#include <vector>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
std::vector<std::string> Tokens(const TSLArray& equation) {
  std::vector<std::string> tokens;
  for (int32_t i = 0; i < equation.GetCount(); ++i) tokens.push_back(equation.GetString(i));
  return tokens;
}
}  // namespace

void TVisibilityController::LoadFlags(const TSLDictionary& module_definition) {
  if (!module_definition.Exists("VisibilityFlags")) return;
  const auto& definitions = As<TSLArray>(module_definition.GetObjWithName("VisibilityFlags"));
  std::vector<const TSLDictionary*> computed;
  for (int32_t i = 0; i < definitions.GetCount(); ++i) {
    const auto& definition = As<TSLDictionary>(definitions.GetObjAtIndex(i));
    const std::string type = definition.GetString("Type");
    const std::string name = definition.GetString("Name");
    // An empty type becomes '\0' and so reaches the default branch, which raises.
    switch (type.empty() ? '\0' : type[0]) {
      case 'B':
        AddFlag(name);
        break;
      case 'C':
        AddFlag(name);
        computed.push_back(&definition);
        break;
      case 'I':
        // Called only for its check: it raises when no flag of that name has been added yet.
        GetFlag(name);
        break;
      default:
        throw Exception(Format("unknow visibility flag type '%s' for '%s'", type, name));
    }
  }
  // Setting equations after the loop lets one name a flag that stands further down in the array.
  for (const TSLDictionary* definition : computed) {
    GetFlag(definition->GetString("Name"))
        .SetEquation(Tokens(As<TSLArray>(definition->GetObjWithName("Equation"))));
  }
  SetupCalcOrder();
}

TVisibilityFlag& TVisibilityController::AddFlag(const std::string& name) {
  const int32_t index = flags_.Add(name, std::make_unique<TVisibilityFlag>(*this));
  return *flags_.Value(index);
}

TVisibilityFlag& TVisibilityController::GetFlag(const std::string& name) const {
  const int32_t index = flags_.IndexOf(name);
  if (index < 0) throw Exception(Format("visibility flag with name '%s' not found", name));
  return *flags_.Value(index);
}

// Tries levels upward from 0. If B names A and C names B, the passes place A on 0, B on 1 and C on
// 2, and level_count_ ends at 2. Flags in a cycle stay unplaced until the count reaches kUnplaced.
void TVisibilityController::SetupCalcOrder() {
  level_count_ = 0;
  for (;;) {
    bool all_placed = true;
    // CalcLevel stands left of && so that it runs for each flag; the other way round, the first
    // unplaced flag would keep the rest from being tried.
    for (const auto& entry : flags_)
      all_placed = entry.value->CalcLevel(level_count_) && all_placed;
    if (all_placed) return;
    if (++level_count_ == TVisibilityFlag::kUnplaced) break;
  }
  throw Exception("TVisibilityController.SetupCalcOrder: circular references");
}

void TVisibilityController::ClearAll() {
  for (const auto& entry : flags_) entry.value->Value = 0;
}

void TVisibilityController::StoreValues() {
  for (const auto& entry : flags_) entry.value->PreviousValue = entry.value->Value;
}

void TVisibilityController::CalculateAll() {
  for (int level = 0; level <= level_count_; ++level) {
    for (const auto& entry : flags_) {
      if (entry.value->Level() == level) entry.value->Calculate(stack_);
    }
  }
}

bool TVisibilityController::Unchanged() const {
  for (const auto& entry : flags_) {
    if (entry.value->Value != entry.value->PreviousValue) return false;
  }
  return true;
}

}  // namespace tav
