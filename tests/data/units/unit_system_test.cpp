/*
 * Converts unit systems to their names and back; the match counts letter case, and an unknown name
 * or value raises an error.
 */
#include "data/units/unit_system.h"

#include <gtest/gtest.h>

#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(UnitSystemTest, NamesAndSystemsMatchWithLetterCaseCounting) {
  for (const TUnitSystem system : {usSI, usMetric, usEnglish, usImperial}) {
    EXPECT_EQ(StrToUnitSystem(UnitSystemToStr(system)), system);
  }
  EXPECT_EQ(StrToUnitSystem("Imperial"), 3);
  EXPECT_EQ(test::MessageOf([] { StrToUnitSystem("imperial"); }),
            "StrToUnitSystem: unit system with ID 'imperial' not found");
  // 4 is the first value past usImperial, which is 3.
  EXPECT_EQ(test::MessageOf([] { UnitSystemToStr(static_cast<TUnitSystem>(4)); }),
            "UnitSystemToStr: unit system 4 out of range");
}

}  // namespace
}  // namespace tav
