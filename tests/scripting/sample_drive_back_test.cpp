// The sample drive back after its connection was lost: it may have restarted, so nothing the
// program held of its memory counts as the drive's until read again.
#include <gtest/gtest.h>

#include <cstdint>

#include "curves/data/curve.h"
#include "curves/service/curve_service.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "drive/command_table/command_table_service.h"
#include "tests/app/forms/sample_drive_fixture.h"

namespace tav {
namespace {

// Counts what the program holds of the drive's memory, so that one number can be compared before
// the connection is lost and after it is back.
class SampleDriveBackTest : public testing::Test, public test::SampleDriveFixture {
 protected:
  static int32_t ValidVariables(const TVariableService& variables) {
    int32_t valid = 0;
    for (int32_t i = 0; i < variables.GetDirCount(); ++i) {
      const TDirItem& section = variables.GetDirItem(i);
      // A true IsValid adds 1, so the sum is the number of valid variables over all sections.
      for (int32_t j = 0; j < section.GetVarCount(); ++j) valid += section.GetVarItem(j).IsValid();
    }
    return valid;
  }
  static int32_t DownloadedCurves(const TCurveService& curves) {
    int32_t downloaded = 0;
    for (int32_t i = 0; i < curves.GetDownloadCurveCount(); ++i)
      downloaded += curves.GetDownloadCurve(i)->GetDownloaded();
    return downloaded;
  }
};

TEST_F(SampleDriveBackTest, NothingHeldOfTheDrivesMemoryCountsOnceItIsBack) {
  LoginThenWithServices([this](TTreeAppForm&, TDevice& device) {
    auto& parameters = Service<TParameterService>(device, "ParameterService");
    auto& variables = Service<TVariableService>(device, "VariableService");
    auto& table = Service<TCommandTableService>(device, "CommandTableService");
    auto& curves = Service<TCurveService>(device, "CurveService");
    TParameter& name = *parameters.GetParameter(1000);
    // These make sure there is something to lose: with nothing valid or downloaded at the start,
    // the checks further down would hold without any reset.
    ASSERT_TRUE(Await([&] { return ValidVariables(variables) > 0; }));
    ASSERT_TRUE(name.IsValid());
    ASSERT_FALSE(table.Modified());
    ASSERT_GT(DownloadedCurves(curves), 0);

    // Nothing is awaited between these two calls and the checks after them, so the checks see the
    // state before the parameters are read again.
    device.ChangeToConnectionLost();
    device.ChangeToConnectionRecovered();
    EXPECT_FALSE(name.IsValid());
    EXPECT_EQ(ValidVariables(variables), 0);
    // The table counts as modified though nobody edited it, since its contents can no longer be
    // taken for the drive's.
    EXPECT_TRUE(table.Modified());
    EXPECT_EQ(DownloadedCurves(curves), 0);
    // The parameters are read again by themselves.
    EXPECT_TRUE(Await([&] { return name.IsValid(); }));
  });
}

}  // namespace
}  // namespace tav
