/*
 * Checks the commands a connection offers as typed objects, looked up by class, command code and,
 * where given, sub-code. The fake connection starts with the objects of generation 2x;
 * BuildPatterns with another version then adds objects, replaces some, or leaves the set alone.
 */
#include "comm/client/vesk_pattern_set.h"

#include <gtest/gtest.h>

#include "comm/patterns/commands/addr_action_pattern.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/memory/get_block_pattern.h"
#include "comm/patterns/memory/get_string_pattern.h"
#include "comm/patterns/commands/instance_pattern.h"
#include "comm/patterns/identity/login_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"
#include "tests/comm/fake_vesk_connection.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(VeskPatternSetTest, ACommandIsFoundByClassCodeAndSubCode) {
  test::FakeVeskConnection connection;
  const TVeskPatternSet& set = connection.patterns;
  EXPECT_EQ(set.Count(), 34);  // login, logout and the 32 objects of generation 2x
  ASSERT_NE(set.Find<TLoginPattern>(0x01), nullptr);
  EXPECT_EQ(&set.Find<TLoginPattern>(0x01)->Service(), &connection);
  EXPECT_NE(set.Find<TSimplePattern>(0x20), nullptr);
  // Code 0x20 has objects of two classes, so the code alone does not identify a command.
  EXPECT_NE(set.Find<TAddrActionPattern>(0x20), nullptr);
  EXPECT_EQ(set.Find<TAddrActionPattern>(0x21), nullptr);
  ASSERT_NE(set.Find<TInstancePattern>(0x89, 0x07), nullptr);
  EXPECT_EQ(set.Find<TInstancePattern>(0x89, 0x07)->SubCode(), 0x07);
  EXPECT_EQ(set.Find<TInstancePattern>(0x89, 0x10), nullptr);
  EXPECT_NE(set.Find<TInstancePattern>(0x88, 0x10), nullptr);
  EXPECT_EQ(set.Find<TCustomPattern>(0x15), nullptr);
  // Find answers null for a missing command, but Get throws, naming the class and the code in hex.
  EXPECT_EQ(test::MessageOf([&] { set.Get<TCustomPattern>(0x15); }),
            "TVeskPatternSet.Get: no TCustomPattern for command 15");
}

TEST(VeskPatternSetTest, GenerationFourAddsTheStringParametersAndKeepsWhatItDoesNotBuild) {
  test::FakeVeskConnection connection;
  TVeskPatternSet& set = connection.patterns;
  // The addresses are kept to tell an object that stayed from one that was built anew.
  const TGetStringPattern* string_read = set.Find<TGetStringPattern>(0x34);
  const TGetBlockPattern* block_read = set.Find<TGetBlockPattern>(0x30);
  set.BuildPatterns(0x41);
  // The 34 objects from before and the two for 0x15 and 0x16; a rebuilt object takes the place of
  // its predecessor and does not count twice.
  EXPECT_EQ(set.Count(), 36);
  EXPECT_NE(set.Find<TCustomPattern>(0x15), nullptr);
  EXPECT_NE(set.Find<TCustomPattern>(0x16), nullptr);
  EXPECT_EQ(set.Find<TGetStringPattern>(0x34), string_read);
  EXPECT_NE(set.Find<TGetBlockPattern>(0x30), block_read);  // built again

  const TGetBlockPattern* rebuilt = set.Find<TGetBlockPattern>(0x30);
  // These versions build nothing, so the same object and count must remain after them.
  for (uint8_t version : {0x02, 0x10, 0x50}) set.BuildPatterns(version);
  EXPECT_EQ(set.Find<TGetBlockPattern>(0x30), rebuilt);
  EXPECT_EQ(set.Count(), 36);
}

}  // namespace
}  // namespace tav
