/*
 * Pins the default script limits and checks that a string length equal to the limit passes while
 * one more fails.
 */
#include "script/values/script_limits.h"

#include <gtest/gtest.h>

#include "tests/script/scoped_script_limits.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

TEST(ScriptLimitsTest, Defaults) {
  const TScriptLimits limits;
  EXPECT_EQ(limits.operand_stack, 1'000'000);
  EXPECT_EQ(limits.execution_stack, 100'000);
  EXPECT_EQ(limits.dictionary_stack, 200'000);
  EXPECT_EQ(limits.string_length, 256 * 1024 * 1024);
  EXPECT_EQ(limits.collection_count, 16 * 1024 * 1024);
}

TEST(ScriptLimitsTest, AStringMayReachTheLimitButNotPassIt) {
  // CheckStringLength is given no limits object, so the scoped value has to be in force while the
  // lambdas run.
  const test::TScopedScriptLimits limits({.string_length = 10});
  EXPECT_EQ(MessageOf([] { CheckStringLength(10); }), "(no error)");
  EXPECT_EQ(MessageOf([] { CheckStringLength(11); }), "out of memory");
}

}  // namespace
}  // namespace tav
