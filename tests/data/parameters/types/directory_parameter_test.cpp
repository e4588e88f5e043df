/*
 * Checks directory nodes, which group other parameters and carry no value of their own. Each node
 * is built from a field text through the fixture, then its model entry, properties and flags are
 * examined. The entry's level mask depends on the device the node belongs to, so one test opens a
 * device of its own.
 */
#include "data/parameters/types/directory_parameter.h"

#include <gtest/gtest.h>

#include <string>

#include "data/parameters/types/class_dir_parameter.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "device/model/model_item.h"
#include "tests/data/parameters/parameter_fixture.h"

namespace tav {
namespace {

std::string DirectoryFields(int32_t upid, const std::string& caption) {
  return "/UPID " + std::to_string(upid) + " /DEVICE_UPID " + std::to_string(0x10000 + upid) +
         " /Level 1 /Caption '" + caption + "' /Permission 15 /AddrUsage 0 /UseVFlag ''";
}

class DirectoryParameterTest : public test::ParameterFixture {};

TEST_F(DirectoryParameterTest, APlainDirectoryHasOnlyItsName) {
  // The node is added under this device's root so that its entry gets the level mask 64; the
  // default device of the second test gives 32.
  TParameter& developer_root = Service(Open("BOX2", "Developer")).Root();
  auto& motion = Add<TDirectoryParameter>(DirectoryFields(200, "Motion"), &developer_root);
  TModelItem& item = motion.ModelItem();
  EXPECT_EQ(item.ImageIndex(), 21);
  EXPECT_EQ(item.LevelMask(), 64);
  // 0x44 contains the bit 64 of the level mask and is refused, while 0x3B lacks it and passes.
  // Index 1 gives the same answers for the same numbers shifted left by eight bits.
  EXPECT_TRUE(item.HasAccess(0, 0x3B));
  EXPECT_FALSE(item.HasAccess(0, 0x44));
  EXPECT_TRUE(item.HasAccess(1, 0x3B00));
  EXPECT_FALSE(item.HasAccess(1, 0x4400));
  EXPECT_EQ(motion.Properties().Title, "Parameter Directory");
  ASSERT_EQ(motion.Properties().GetPropertyCount(), 1);
  EXPECT_EQ(motion.Properties().GetProperty(0).Name(), "Name");
  EXPECT_EQ(motion.TypeName(), "");
  // SetDefault is accepted without effect, so code that walks a whole tree need not leave
  // directories out. The node stays invalid and a read reports false.
  motion.SetDefault(usSI);
  EXPECT_FALSE(motion.IsValid());
  EXPECT_FALSE(motion.ReadFromDevice([](TVeskActor&) {}));
}

TEST_F(DirectoryParameterTest, AClassDirectoryFromARecordHasNoFileExtension) {
  auto& gains = Add<TClassDirParameter>(DirectoryFields(220, "Gains"));
  EXPECT_EQ(gains.ClassFileExt(), "");
  EXPECT_EQ(gains.ModelItem().ImageIndex(), 21);
  EXPECT_EQ(gains.ModelItem().LevelMask(), 32);
  // No visibility update has run, so the node still lacks the flag.
  EXPECT_FALSE(gains.TestFlag(pfVisible));
  gains.SetDefault(usSI);
  EXPECT_TRUE(gains.IsDirType());
}

}  // namespace
}  // namespace tav
