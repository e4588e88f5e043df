/*
 * Runs wizard procedures from table rows: a row's inputs are written into the manager's items, the
 * procedure is called by name, and the outputs are compared. Inputs and outputs both reach their
 * target through FieldOf, which turns a field name into a typed pointer. Load must come before the
 * rows, since the items exist only once a definition is loaded. The constructor points the
 * program's language, vendor and unit globals at members of the fixture, and the destructor clears
 * them.
 */
#include "tests/tools/motor_wizard/mot_wiz_procedure_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <type_traits>

#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "tests/tools/motor_wizard/mot_wiz_world.h"
#include "tools/motor_wizard/register_wizard_classes.h"

namespace tav::test {

namespace {
using TFieldRef = std::variant<double*, int32_t*, std::string*, bool*>;

// The field of a wizard item that a WizField names.
TFieldRef FieldOf(const TMotWizManager& manager, const std::string& field) {
  // "StrokeLength.Actual" splits into the item "StrokeLength" and the part "Actual". Without a dot
  // the whole name is the item and the empty part stands for its value.
  const size_t dot = field.find('.');
  const std::string item = field.substr(0, dot);
  const std::string part = dot == std::string::npos ? "" : field.substr(dot + 1);
  const auto unknown = [&field] { return Exception("no wizard item field '" + field + "'"); };
  // Wizard values are looked up first, so a value hides a parameter of the same name.
  if (TWizardValue* value = manager.GetValue(item)) {
    if (part == "Error") return &value->Error;
    if (part == "Message") return &value->Message;
    if (!part.empty()) throw unknown();
    if (auto* number = dynamic_cast<TWizValDouble*>(value)) return &number->Value;
    // The cast to a reference throws std::bad_cast for a value of another class, where a pointer
    // cast would give null.
    return &dynamic_cast<TWizValString&>(*value).Value;
  }
  TWizardParameter* parameter = manager.GetParameter(item);
  if (!parameter) throw unknown();
  if (part == "Error") return &parameter->Error;
  if (part == "Message") return &parameter->Message;
  if (auto* number = dynamic_cast<TWizParDouble*>(parameter)) {
    if (part.empty()) return &number->Value;
    if (part == "Def") return &number->DefValue;
    if (part == "Actual") return &number->ActualValue;
    if (part == "Min") return &number->MinValue;
    if (part == "Max") return &number->MaxValue;
    throw unknown();
  }
  // Default, minimum and maximum can be named only for real parameters, which have returned above.
  if (part != "" && part != "Actual") throw unknown();
  if (auto* choice = dynamic_cast<TWizParEnum*>(parameter)) {
    return part.empty() ? &choice->Value : &choice->ActualValue;
  }
  auto& text = dynamic_cast<TWizParString&>(*parameter);
  return part.empty() ? &text.Value : &text.ActualValue;
}

std::string ActualText(const TWizardParameter& parameter) {
  if (const auto* number = dynamic_cast<const TWizParDouble*>(&parameter)) {
    char text[32];
    // Seventeen significant digits tell any two different doubles apart, so comparing the texts
    // finds even the smallest change. The longest result has 24 characters and fits the buffer.
    std::snprintf(text, sizeof text, "%.17g", number->ActualValue);
    return text;
  }
  if (const auto* choice = dynamic_cast<const TWizParEnum*>(&parameter)) {
    return std::to_string(choice->ActualValue);
  }
  if (const auto* flag = dynamic_cast<const TWizParBoolean*>(&parameter)) {
    return flag->ActualValue ? "true" : "false";
  }
  return dynamic_cast<const TWizParString&>(parameter).ActualValue;
}
}  // namespace

std::vector<WizField> With(std::vector<WizField> fields, const std::vector<WizField>& more) {
  // Fields are set in order, so among inputs an added field overrides an earlier one of the same
  // name. Among outputs both would be checked.
  fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}

std::vector<WizField> Without(std::vector<WizField> fields, const std::string& name) {
  // Compares the full field name, so removing "X" leaves "X.Actual" in place.
  std::erase_if(fields, [&name](const WizField& field) { return field.first == name; });
  return fields;
}

MotWizProcedureFixture::MotWizProcedureFixture()
    : device_(MotWizWorld().OpenDrive("SERVICE")),
      service_(ParameterWorld::Parameters(device_)),
      manager_(ProgramPath(MotWizProgramFolder())),
      tree_(MotWizTree()) {
  application_.SetDialogs(&dialogs_);
  service_.LoadModule("MotWiz_T1_V1", As<TSLDictionary>(tree_.Get()));
  // Gives each test the same starting point, and works only after the module has filled the tree.
  service_.IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
  RegisterWizardClasses(manager_);
  languages_.LoadFromFile(ProgramPath(MotWizProgramFolder() + "LanguageDef/LanguageDef.csv"));
  LanguageManager = &languages_;
  auto company = MakeRef<TSLDictionary>();
  company->SetString("CompanyPrefix", "TAV");
  vendor_.Registry().Root().AddObject("CompanyInfos", company.Get());
  VendorData = &vendor_;
  units_.SetUnitSystem(usMetric);
  UnitManager = &units_;
}

MotWizProcedureFixture::~MotWizProcedureFixture() {
  EXPECT_EQ(dialogs_.Verify(), "");
  // Members are destroyed after this body, so the globals are cleared first and never point at
  // destroyed objects.
  UnitManager = nullptr;
  VendorData = nullptr;
  LanguageManager = nullptr;
  MotWizWorld().CloseDrive(device_);
}

void MotWizProcedureFixture::Load(const std::string& definition, int drive_kind) {
  SetDriveValue(6220, definition);
  SetDriveValue(1417, std::to_string(drive_kind));
  // A failed assertion leaves only this function, and the calling test carries on. Drive values
  // that the load should see must be set before it.
  ASSERT_TRUE(manager_.LoadADF(device_, false)) << definition;
}

void MotWizProcedureFixture::SetDriveValue(int32_t upid, const std::string& text) {
  TParameter& node = *service_.GetParameter(upid);
  node.SetValueText(text, usSI, "SCALED");
  node.ApplyValue();
}

void MotWizProcedureFixture::Run(const std::string& procedure) {
  const TWizProcedure* entry = manager_.Procedures.Find(procedure);
  // Stops before the null pointer is used when the name is not registered.
  ASSERT_NE(entry, nullptr) << procedure;
  entry->Procedure(manager_);
}

void MotWizProcedureFixture::Put(const WizField& field) {
  std::visit(
      [&field](auto* target) {
        using T = std::remove_pointer_t<decltype(target)>;
        // Tables hold numbers as double, so integers are converted and lose any fraction: 2.7
        // would be set as 2. For the other types the field must hold exactly the target's type, or
        // std::get throws.
        if constexpr (std::is_same_v<T, int32_t>) {
          *target = static_cast<int32_t>(std::get<double>(field.second));
        } else {
          *target = std::get<T>(field.second);
        }
      },
      FieldOf(manager_, field.first));
}

void MotWizProcedureFixture::Expect(const WizField& field) {
  std::visit(
      [&field](auto* actual) {
        using T = std::remove_pointer_t<decltype(actual)>;
        if constexpr (std::is_same_v<T, double>) {
          const double expected = std::get<double>(field.second);
          // The tolerance grows with the expected value: 250 allows 2.5e-10. An expected 0 allows
          // nothing, so the result must then be exactly zero.
          EXPECT_NEAR(*actual, expected, 1e-12 * std::abs(expected)) << field.first;
        } else if constexpr (std::is_same_v<T, int32_t>) {
          EXPECT_EQ(*actual, static_cast<int32_t>(std::get<double>(field.second))) << field.first;
        } else {
          EXPECT_EQ(*actual, std::get<T>(field.second)) << field.first;
        }
      },
      FieldOf(manager_, field.first));
}

std::vector<std::pair<std::string, std::string>> MotWizProcedureFixture::ActualValues() const {
  std::vector<std::pair<std::string, std::string>> values;
  for (int32_t i = 0; i < manager_.GetParameterCount(); ++i) {
    const TWizardParameter& parameter = manager_.GetParameterByIndex(i);
    values.emplace_back(parameter.Name, ActualText(parameter));
  }
  return values;
}

void MotWizProcedureFixture::Check(const WizRow& row) {
  SCOPED_TRACE(row.procedure);
  // Inputs come before the snapshot, so an actual value set by the row itself does not count as a
  // change.
  for (const WizField& field : row.inputs) Put(field);
  manager_.KeepActualValues = row.keep_actual;
  const auto before = ActualValues();
  Run(row.procedure);
  // Put back so that the setting does not reach into the next row.
  manager_.KeepActualValues = false;
  for (const WizField& field : row.outputs) Expect(field);
  if (!row.keep_actual) return;
  const auto after = ActualValues();
  // Both lists follow the parameter index, so equal positions mean the same parameter as long as
  // the procedure does not change the set of parameters.
  for (size_t i = 0; i < before.size(); ++i) {
    const std::string& name = before[i].first;
    if (std::find(row.kept_exceptions.begin(), row.kept_exceptions.end(), name) ==
        row.kept_exceptions.end()) {
      EXPECT_EQ(after[i].second, before[i].second) << name << " changed";
    }
  }
}

void MotWizProcedureFixture::Check(const std::vector<WizRow>& rows) {
  // The rows share one manager and nothing is reloaded between them, so fields that a row does not
  // set keep what earlier rows left. Failures name the row, counted from 0.
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    Check(rows[i]);
  }
}

TWizValDouble& MotWizProcedureFixture::Number(const std::string& name) {
  // The name must exist in the loaded definition, because the pointer is used unchecked. The same
  // holds for the three accessors below.
  return dynamic_cast<TWizValDouble&>(*manager_.GetValue(name));
}

TWizValString& MotWizProcedureFixture::Text(const std::string& name) {
  return dynamic_cast<TWizValString&>(*manager_.GetValue(name));
}

TWizParDouble& MotWizProcedureFixture::Par(const std::string& name) {
  return dynamic_cast<TWizParDouble&>(*manager_.GetParameter(name));
}

TWizParEnum& MotWizProcedureFixture::Choice(const std::string& name) {
  return dynamic_cast<TWizParEnum&>(*manager_.GetParameter(name));
}

std::string MotWizProcedureFixture::Message(const std::string& key) { return WizardText(key); }

}  // namespace tav::test
