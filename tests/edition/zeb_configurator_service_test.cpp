// The configurator service on the simulated edition drive: the table protocol as the drive sees
// it, the live values, the parameter and motion-command writes and the faults of each request.
#include "edition/configurator/zeb_configurator_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "tests/edition/zeb_service_fixture.h"
#include "tests/support/hex_text.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// "Go" (master 60, sub 2) to -1 count, sequenced entry 5, named "Go".
const std::string kGoImage = std::string("\x01\xA7\x05\x00\x20\x3C\xFF\xFF\xFF\xFF", 10) +
                             std::string(28, '\0') + std::string("Go\0\0", 4);

class ZebConfiguratorServiceTest : public test::ZebServiceFixture {
 protected:
  TZebConfiguratorService& Open(uint16_t status_word = 0xC000) {
    TDevice& device = OpenZeb("ZebDrive", status_word);
    EXPECT_TRUE(DriveStarted());
    device_ = &device;
    EXPECT_TRUE(Settle(device));
    return Zeb(device);
  }
  // Runs the request, then steps until the service has served it.
  Strings Served(const std::function<void(TZebConfiguratorService&)>& request) {
    TableRequests();
    request(Zeb(*device_));
    EXPECT_TRUE(Settle(*device_));
    return TableRequests();
  }

  TDevice* device_ = nullptr;
};

TEST_F(ZebConfiguratorServiceTest, TheStartUploadsTheEntriesTheBitmapMarks) {
  table_.SetImage(1, kGoImage);
  table_.SetImage(200, kGoImage.substr(0, 38) + std::string(16, 'N'));
  TZebConfiguratorService& zeb = Open();
  EXPECT_EQ(zeb.GetServiceStatus(), ssStarted);
  EXPECT_TRUE(zeb.TableUploaded());
  ASSERT_EQ(zeb.GetEntryCount(), 255);
  EXPECT_EQ(zeb.GetEntry(1)->Name(), "Go");
  EXPECT_EQ(zeb.GetEntry(1)->GetParameterText(0), "-1E-6");
  EXPECT_EQ(zeb.GetEntry(200)->Name(), std::string(16, 'N'));
  EXPECT_FALSE(zeb.GetEntry(2)->IsDefined());
  EXPECT_FALSE(zeb.GetEntry(1)->Modified());  // the window has seen them
}

}  // namespace
}  // namespace tav
