#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/units/unit_manager.h"
#include "device/language/language_manager.h"
#include "device/language/vendor_data.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav::test {

// A field of a wizard item, named "<item>" for its Value or "<item>.<field>" for its DefValue
// ("Def"), ActualValue ("Actual"), MinValue ("Min"), MaxValue ("Max"), Error or Message, and
// what it holds: a number (an enumeration's taken as an integer), a text or a flag.
using WizField = std::pair<std::string, std::variant<double, std::string, bool>>;

// One run of a procedure: the fields set before, the procedure's name, the fields expected after.
// With keep_actual the actual values are kept, and every one but those of kept_exceptions must be
// unchanged.
struct WizRow {
  WizRow(std::vector<WizField> set, std::string run, std::vector<WizField> expected,
         bool keep = false, std::vector<std::string> changing = {})
      : inputs(std::move(set)),
        procedure(std::move(run)),
        outputs(std::move(expected)),
        keep_actual(keep),
        kept_exceptions(std::move(changing)) {}

  std::vector<WizField> inputs;
  std::string procedure;
  std::vector<WizField> outputs;
  bool keep_actual;
  std::vector<std::string> kept_exceptions;
};

// The fields followed by more; the fields but those of the name.
std::vector<WizField> With(std::vector<WizField> fields, const std::vector<WizField>& more);
std::vector<WizField> Without(std::vector<WizField> fields, const std::string& name);

// The motor wizard with a definition of the program folder loaded through the drive's parameter
// 6220 for an offline drive of the motor tree, every drive value at its default. Texts come from
// the program folder's language table, the company prefix is "TAV", and the program shows
// "Metric" units; dialogs are scripted.
class MotWizProcedureFixture : public testing::Test {
 protected:
  MotWizProcedureFixture();
  ~MotWizProcedureFixture() override;

  // Loads the definition for a drive of the kind (8 adds the definition's "ZebParameters").
  void Load(const std::string& definition = "Procedures", int drive_kind = 1);
  void Run(const std::string& procedure);
  // Sets a parameter of the drive's tree to the text, in SI.
  void SetDriveValue(int32_t upid, const std::string& text);
  // Sets the fields, runs the procedure and checks the outputs: reals to 1e-12 relative, texts
  // and flags exactly.
  void Check(const WizRow& row);
  void Check(const std::vector<WizRow>& rows);
  void Put(const WizField& field);

  TWizValDouble& Number(const std::string& name);
  TWizValString& Text(const std::string& name);
  TWizParDouble& Par(const std::string& name);
  TWizParEnum& Choice(const std::string& name);
  // The message text of the language key.
  static std::string Message(const std::string& key);

  TApplication application_;
  TScriptedDialogs dialogs_;
  TDevice& device_;
  TParameterService& service_;
  TMotWizManager manager_;

 private:
  void Expect(const WizField& field);
  // Every parameter's actual value, by name.
  std::vector<std::pair<std::string, std::string>> ActualValues() const;

  TRef<TSLObject> tree_;
  TLanguageManager languages_;
  TVendorData vendor_;
  TUnitManager units_;
};

}  // namespace tav::test
