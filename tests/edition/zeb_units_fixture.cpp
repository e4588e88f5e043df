/*
 * Builds the units, language texts and scripted dialogs that command definitions need, on one
 * device without a drive connection. The unit service is registered before the device creates its
 * services, and its units are loaded before Definitions reads a file against them.
 */
#include "tests/edition/zeb_units_fixture.h"

#include "device/devices/device.h"
#include "device/language/program_languages.h"
#include "script/composites/sl_dictionary.h"

namespace tav::test {

ZebUnitsFixture::ZebUnitsFixture() {
  application_.SetDialogs(&dialogs_);
  settings_.Load(TDataStorage::FixturePath("device/settings.stx"));
  manager_.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
  TDevice& device = manager_.CreateDevice("BOX1", "Units");
  device.CreateServices();
  Units().LoadUnits(As<TSLDictionary>(
      storage_.LoadFixture("program/Firmware/zeb/Zeb_C1_V1S0.IN2").Get()));
  languages_.LoadFromText(
      "FILETYPE;LANGUAGEDEFFILE\nFORMATVERSION;1\nKEY;COMMENT;LANGUAGE:English\n"
      "Range_Error;;Out of range:\nZebCmd_Move;;Move to\nErrorSequencePause;;Bad pause '%s'\n"
      "ErrorSequenceCmdNumber;;Bad command '%s'\nErrorTwoPauseWithoutCmd;;Two pauses\n"
      "ErrorSequenceTooLong;;Too long\n",
      "test");
  LanguageManager = &languages_;
  ProgramLanguages.InfoSysLanguage = "English";
}

// Clears the globals that point to or were set for this fixture, then reports what the scripted
// dialogs found amiss, so a test need not check them itself.
ZebUnitsFixture::~ZebUnitsFixture() {
  LanguageManager = nullptr;
  ProgramLanguages.InfoSysLanguage.clear();
  EXPECT_EQ(dialogs_.Verify(), "");
}

TUnitService& ZebUnitsFixture::Units() const {
  return dynamic_cast<TUnitService&>(manager_.GetDeviceAtIndex(0).GetService("UnitService"));
}

TZebMotionCmdList ZebUnitsFixture::Definitions(const std::string& name) {
  return ReadZebCommandDefinitions(storage_.LoadFixture(name).Get(), Units());
}

}  // namespace tav::test
