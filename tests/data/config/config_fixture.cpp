/*
 * Sets up the surroundings that a configuration transfer reaches through global pointers, and
 * builds the offline drives for it. The constructor points the globals at the fixture's own
 * members and the destructor clears them, so they are valid only while a fixture lives.
 */
#include "tests/data/config/config_fixture.h"

#include "runtime/text/format.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "tests/support/build_paths.h"

namespace tav::test {

ConfigFixture::ConfigFixture() {
  application_.SetDialogs(&dialogs_);
  application_.SetDataFolder(ProgramPath(storage_.folder.Path("user/")));
  ImpWarnForm = &import_log_;
  languages_.LoadFromFile(ProgramPath(std::string(kTestDataFolder) + "/language/LanguageDef.csv"));
  LanguageManager = &languages_;
  for (const auto& [section, key, text] :
       {std::tuple{"ProductInfos", "ProgramName", "Revuzaviz"},
        std::tuple{"CompanyInfos", "HomePage", "www.tavrio.example"}}) {
    // One dictionary with a single key for each section; the import's refusal messages quote both
    // texts.
    auto dictionary = MakeRef<TSLDictionary>();
    dictionary->SetString(key, text);
    vendor_.Registry().Root().AddObject(section, dictionary.Get());
  }
  VendorData = &vendor_;
}

ConfigFixture::~ConfigFixture() {
  // The members are destroyed after this body, so the globals must let go of them here.
  ImpWarnForm = nullptr;
  LanguageManager = nullptr;
  VendorData = nullptr;
}

TParameterService& ConfigFixture::Drive(const std::string& user) {
  // Counting up gives names such as CFG1 and CFG2, so one test can hold a source and a destination
  // drive.
  TParameterService& service = Service(Open("CFG" + std::to_string(++drives_), user));
  service.LoadModule("Config_T1_V1",
                     As<TSLDictionary>(
                         storage_.LoadFixture("program/Firmware/config/Config_T1_V1.IN2").Get()));
  // The defaults can be set only after the module is loaded, because loading brings the nodes.
  service.IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
  return service;
}

std::vector<std::string> ConfigFixture::LogLines() const {
  std::vector<std::string> lines;
  for (const TImpWarnItem& warning : import_log_.Warnings())
    lines.push_back(Format("%d,%d,", warning.Kind, warning.UPID) + warning.Message);
  return lines;
}

}  // namespace tav::test
