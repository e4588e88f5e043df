/*
 * Holds the wizard's pages, parameters and values and carries a change of one parameter on to
 * those that depend on it. ParameterChanged is the hub: it applies the chosen entry's items
 * through ApplySelectItem, which calls ParameterChanged again for a parameter it has set, and
 * finally runs the OnChange procedures. The stack propagating_ and the counter propagation_steps_
 * are shared by that recursion and keep it from running on forever. Page moves and CanFinish work
 * on the same definition, whose visible_pages selects from the fixed page table.
 */
#include "tools/motor_wizard/mot_wiz_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "tools/motor_wizard/wiz_procedures.h"

namespace tav {

TMotWizManager* MotWizManager = nullptr;

namespace {
struct TPageKind {
  const char* tab_sheet;
  const char* caption_key;
};
// A page's position in this table is its ID, used by GetPageByID and stored in visible_pages, so
// entries must not be reordered. FFSetup stands at 4 and 15 and HomingSettings1 at 6 and 16:
// different pages, with their own checks, that share a tab sheet.
constexpr std::array<TPageKind, 18> kPages = {{
    {"ActuatorSettings", "Actuator_Selection"},
    {"MotorCooling", "Motor_Cooling"},
    {"CableParameter", "Extension_Cables"},
    {"ExtSensor", "External_Position_Sensor_System"},
    {"FFSetup", "Load_Feed_Forward"},
    {"ControlParameter", "Position_Controller"},
    {"HomingSettings1", "Homing_Settings1"},
    {"HomingSettings2", "Homing_Settings2"},
    {"HomingSettings3", "Homing_Settings3"},
    {"RotMotSettings", "Actuator_Selection"},
    {"RotMotCable", "Extension_Cables"},
    {"RotMotTypeAPosFeedBack", "Position_Feedback"},
    {"RotMotTypeBPosFeedBack", "Position_Feedback"},
    {"RotMotHoming2", "Homing_Settings2"},
    {"LinearModuleSettings", "Actuator_Selection"},
    {"FFSetup", "Load_Feed_Forward"},
    {"HomingSettings1", "Homing_Settings"},
    {"ZebPowerSupply", "Motor_Power_Supply"},
}};

// Nested propagations of one change beyond this mean "OnSelect" chains that fan out without end.
constexpr int64_t kMaxPropagationSteps = 100000;
}  // namespace

TMotWizManager::TMotWizManager(std::string program_dir)
    : program_dir_(std::move(program_dir)), definition_(std::make_unique<TDefinition>()) {
  // Procedures are stored under the names by which a definition's OnChange items call them;
  // RunProcedures looks them up there.
  for (const TWizProcedureEntry& entry : WizardProcedures()) {
    auto procedure = std::make_unique<TWizProcedure>();
    procedure->Procedure = entry.Function;
    procedure->Manager = this;
    Procedures.Add(entry.Name, std::move(procedure));
  }
  BindClients();
  CreatePages();
}

TMotWizManager::~TMotWizManager() = default;

void TMotWizManager::RegisterValueClass(const std::string& type_word, TValueClass value_class) {
  value_classes_.Add(type_word, std::make_unique<TValueClass>(std::move(value_class)));
}

bool TMotWizManager::IsValueClassRegistered(const std::string& type_word) const {
  return GetValueClass(type_word) != nullptr;
}

const TMotWizManager::TValueClass* TMotWizManager::GetValueClass(
    const std::string& type_word) const {
  return value_classes_.Find(type_word);
}

void TMotWizManager::RegisterParameterClass(const std::string& type_word,
                                            TParameterClass parameter_class) {
  parameter_classes_.Add(type_word, std::make_unique<TParameterClass>(std::move(parameter_class)));
}

bool TMotWizManager::IsParameterClassRegistered(const std::string& type_word) const {
  return GetParameterClass(type_word) != nullptr;
}

const TMotWizManager::TParameterClass* TMotWizManager::GetParameterClass(
    const std::string& type_word) const {
  return parameter_classes_.Find(type_word);
}

// Replaces all page objects, so references to earlier pages and the OnCheck handlers set on them
// are gone afterwards. The wizard is back on its first page.
void TMotWizManager::CreatePages() {
  all_pages_.clear();
  for (const TPageKind& kind : kPages) {
    all_pages_.push_back(std::make_unique<TWizardPage>(kind.tab_sheet, kind.caption_key));
  }
  current_page_ = 0;
}

// Goes from visible position to page ID to page. With visible_pages 9, 10, 13, index 1 gives ID
// 10, the RotMotCable page. An index outside the range throws.
TWizardPage& TMotWizManager::GetPage(int32_t index) const {
  return *all_pages_.at(definition_->visible_pages.at(index));
}

TWizardPage& TMotWizManager::GetPageByID(int32_t page_id) const { return *all_pages_.at(page_id); }

// Stops at the last page but does not run the page's check; a caller that wants it has to ask
// CanGoNext first.
void TMotWizManager::NextPage() {
  if (current_page_ + 1 < GetPageCount()) ++current_page_;
}

void TMotWizManager::PreviousPage() {
  if (current_page_ > 0) --current_page_;
}

bool TMotWizManager::CanGoNext() const {
  if (current_page_ + 1 >= GetPageCount()) return false;
  const TWizardPage& page = GetPage(current_page_);
  return !page.OnCheck || page.OnCheck();
}

bool TMotWizManager::CanFinish() {
  if (GetPageCount() == 0) return false;
  // FinishReached is a latch: once this method has been called on the last page, the user may go
  // back and still finish from an earlier one. With five pages it is set at index 4.
  if (current_page_ == GetPageCount() - 1) FinishReached = true;
  if (!FinishReached) return false;
  // Errors count wherever they are, including on pages not currently shown, whereas OnCheck below
  // is asked for the current page alone.
  for (int32_t i = 0; i < definition_->parameters.Count(); ++i) {
    if (definition_->parameters.At(i).Error) return false;
  }
  for (int32_t i = 0; i < definition_->values.Count(); ++i) {
    if (definition_->values.At(i).Error) return false;
  }
  const TWizardPage& page = GetPage(current_page_);
  return !page.OnCheck || page.OnCheck();
}

TWizardParameter* TMotWizManager::GetParameter(const std::string& name) const {
  return definition_->parameters.Find(name);
}

TWizardParameter& TMotWizManager::GetParameterByIndex(int32_t index) const {
  return definition_->parameters.At(index);
}

TWizardValue* TMotWizManager::GetValue(const std::string& name) const {
  return definition_->values.Find(name);
}

void TMotWizManager::ParameterChanged(const std::string& name) {
  TWizardParameter* parameter = GetParameter(name);
  if (!parameter) return;
  // An empty stack marks the outermost change, so the step count starts afresh there. It counts
  // all steps of one change, not the depth of nesting, and so also stops chains that fan out.
  if (propagating_.empty()) propagation_steps_ = 0;
  if (++propagation_steps_ > kMaxPropagationSteps) {
    throw Exception("the \"OnSelect\" chains of the actuator definition do not end");
  }
  propagating_.push_back(parameter);
  // The destructor pops the entry on every way out, early returns and exceptions included. A
  // leftover entry would block later propagation of that parameter and keep the counter from being
  // reset.
  struct TPop {
    std::vector<const TWizardParameter*>& stack;
    ~TPop() { stack.pop_back(); }
  } pop{propagating_};
  if (auto* enumeration = dynamic_cast<TWizParEnum*>(parameter)) {
    const int32_t entry = enumeration->IndexOfValue(enumeration->Value);
    // A value without an entry ends the change here, so the OnChange procedures below do not run
    // either.
    if (entry < 0) return;
    const TSLArray* on_select = enumeration->GetOnSelect(entry);
    if (!on_select) {
      throw Exception("entry " + std::to_string(enumeration->Value) + " of '" + parameter->Name +
                      "' is selected and has no \"OnSelect\"");
    }
    // The plain items come before the case items, so a case variable already has the value that
    // this selection gave it. The procedures come last and see the results of both.
    for (int32_t i = 0; i < on_select->GetCount(); ++i) {
      ApplySelectItem(As<TSLDictionary>(on_select->GetObjAtIndex(i)));
    }
    if (const TSLArray* cases = enumeration->GetOnSelectCaseInt(entry)) ApplyCaseItems(*cases);
  }
  RunProcedures(parameter->OnChange.Get());
}

void TMotWizManager::ValueChanged(const std::string& name) {
  if (const TWizardValue* value = GetValue(name)) RunProcedures(value->OnChange.Get());
}

void TMotWizManager::ApplySelectItem(const TSLDictionary& item) {
  const std::string name = item.GetString("Name");
  // Values are searched before parameters, so a value hides a parameter of the same name.
  // Assigning a value ends here without running its OnChange procedures; a name found in neither
  // is ignored.
  if (TWizardValue* value = GetValue(name)) {
    value->Assign(item);
    return;
  }
  TWizardParameter* parameter = GetParameter(name);
  if (!parameter) return;
  parameter->Assign(item, KeepActualValues);
  // A parameter already on the stack has received its new value above but does not start its chain
  // again. If A sets B and B sets A, A keeps what B assigned and the recursion ends there.
  if (std::find(propagating_.begin(), propagating_.end(), parameter) != propagating_.end()) {
    DebugWarning("Motor wizard: \"OnSelect\" leads back to '" + parameter->Name +
                 "', which is not propagated again");
    return;
  }
  ParameterChanged(name);
}

void TMotWizManager::ApplyCaseItems(const TSLArray& cases) {
  std::optional<double> case_value;  // halves round to the even neighbour
  for (int32_t i = 0; i < cases.GetCount(); ++i) {
    const auto& item = As<TSLDictionary>(cases.GetObjAtIndex(i));
    const std::string variable = item.GetString("CaseVar");
    if (const TWizardValue* value = GetValue(variable)) {
      if (const auto* number = dynamic_cast<const TWizValDouble*>(value)) {
        case_value = std::nearbyint(number->Value);
      }
    } else if (const auto* number = dynamic_cast<const TWizParDouble*>(GetParameter(variable))) {
      case_value = std::nearbyint(number->Value);
    } else if (const auto* choice = dynamic_cast<const TWizParEnum*>(GetParameter(variable))) {
      case_value = choice->Value;
    }
    const auto& entries = As<TSLArray>(item.GetObjWithName("CaseArr"));
    for (int32_t e = 0; e < entries.GetCount(); ++e) {
      const auto& entry = As<TSLDictionary>(entries.GetObjAtIndex(e));
      // The variable was rounded first, so 2.5 matches CaseValue 2 and 3.5 matches 4. The loop
      // does not stop at a match: several entries with the same CaseValue are applied in their
      // order.
      if (case_value && static_cast<double>(entry.GetInteger("CaseValue")) == *case_value) {
        ApplySelectItem(entry);
      }
    }
  }
}

void TMotWizManager::RunProcedures(const TSLArray* on_change) {
  if (!on_change) return;
  for (int32_t i = 0; i < on_change->GetCount(); ++i) {
    const auto& item = As<TSLDictionary>(on_change->GetObjAtIndex(i));
    const TWizProcedure* procedure = Procedures.Find(item.GetString("Name"));
    // A name with no registered procedure is skipped, and the items after it still run.
    if (procedure && procedure->Procedure) procedure->Procedure(*this);
  }
}

}  // namespace tav
