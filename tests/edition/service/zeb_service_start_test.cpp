// The start of the table service on drives that lack a service it needs, and on a drive whose
// firmware is stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "edition/table/zeb_table.h"
#include "tests/edition/zeb_table_fixture.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Opens drives whose profile lacks one service and reads the reason back from the debug log, since
// the status is ssError in each case and does not tell which service was missing.
class ZebServiceStartTest : public test::ZebTableFixture {
 protected:
  // A profile of the table drive's services but the one named, which it gives the name of.
  std::string ProfileWithout(const std::string& missing) {
    auto& profiles = As<TSLDictionary>(
        As<TSLDictionary>(settings_.registry.Root().GetObjWithName("Devices"))
            .GetObjWithName("Profiles"));
    const auto& full = As<TSLDictionary>(profiles.GetObjWithName("DriveWithZebTable"));
    const auto& services = As<TSLArray>(full.GetObjWithName("Services"));
    // The services go into a new list, so the full profile stays whole for the next case.
    const TRef<TSLArray> kept = MakeRef<TSLArray>();
    for (int32_t i = 0; i < services.GetCount(); ++i) {
      auto& service = As<TSLDictionary>(services.GetObjAtIndex(i));
      if (service.GetString("Name") != missing) kept->Add(&service);
    }
    const TRef<TSLDictionary> profile = MakeRef<TSLDictionary>();
    profile->SetString("DeviceType", "Online");
    profile->AddObject("Services", kept.Get());
    const std::string name = "ZebTableWithout" + missing;
    // The drive is opened by profile name, so the profile must be registered before the name is
    // handed out. The missing service in the name keeps the cases' profiles apart.
    profiles.AddObject(name, profile.Get());
    return name;
  }
  static constexpr char kPrefix[] = "***ERROR: couldn't start Zeb service: ";
  // The service's start-up error lines, without the log's line numbers.
  Strings StartErrors() const {
    Strings lines;
    for (const std::string& line : debug_.Lines()) {
      const size_t at = line.find(kPrefix);
      // The reason starts right after the prefix; sizeof also counts the closing zero, hence the
      // minus one.
      if (at != std::string::npos) lines.push_back(line.substr(at + sizeof(kPrefix) - 1));
    }
    return lines;
  }
};

TEST_F(ZebServiceStartTest, AMissingServiceIsNamedAndTheServiceEndsInError) {
  const std::pair<const char*, const char*> cases[] = {
      {"VeskService", "vesk service does not exist"},
      {"UnitService", "unit service does not exist"},
      {"ParameterService", "parameter service does not exist"},
      {"StatusService", "status service does not exist"},
      {"ModuleService", "module service does not exist"},
  };
  // The log is kept over the cases, so each must add exactly one line: the first expects one, the
  // second two.
  size_t logged = 0;
  for (const auto& [missing, line] : cases) {
    SCOPED_TRACE(missing);
    TDevice& device = OpenDrive(ProfileWithout(missing));
    EXPECT_EQ(Zeb(device).GetServiceStatus(), ssError);
    const Strings errors = StartErrors();
    ASSERT_EQ(errors.size(), logged + 1);
    EXPECT_EQ(errors.back(), line);
    logged = errors.size();
    manager_.DestroyDevice(device);
  }
}

TEST_F(ZebServiceStartTest, AStoppedFirmwareStartsTheServiceWithoutTheTable) {
  // Set before the drive is opened, so that the service already starts against a stopped firmware.
  SetWords(0x8000);  // online, firmware stopped
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  EXPECT_EQ(service.GetServiceStatus(), ssStarted);
  // The line is logged and yet the status is ssStarted: unlike a missing service, a stopped
  // firmware does not end the service in error. No table request goes out, so the table stays
  // empty.
  EXPECT_EQ(StartErrors(), Strings{"Device Not Ready"});
  EXPECT_EQ(ZebTrace(), Strings{});
  EXPECT_EQ(service.Table().GetCommandCount(), 0);
}

}  // namespace
}  // namespace tav
