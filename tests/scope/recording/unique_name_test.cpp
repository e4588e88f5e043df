/*
 * Checks how a free name is found for a new setup and what counts as a number suffix. A number in
 * brackets is stripped from the wanted name, then numbers from 2 upwards are tried until none of
 * the names, compared without case, matches.
 */
#include "scope/recording/unique_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

TEST(UniqueNameTest, TheSuffixGoesFirstThenNumbersFromTwoAreTried) {
  std::vector<std::string> names;
  for (const char* name : {"Scope", "Scope", "Scope", "Scope (2)", "", "   ", "scope (9)"}) {
    names.push_back(MakeUniqueName(name, names));
  }
  // "Scope (2)" is stripped to "Scope", finds 2 and 3 taken and becomes "Scope (4)". Blank names
  // count as empty.
  EXPECT_EQ(names, (std::vector<std::string>{"Scope", "Scope (2)", "Scope (3)", "Scope (4)",
                                             "Untitled", "Untitled (2)", "scope (5)"}));
}

TEST(UniqueNameTest, OnlyANumberInBracketsAtTheEndIsASuffix) {
  // A space after the bracket keeps "(2)" from being a suffix, though the space itself is trimmed.
  const struct {
    const char* name;
    const char* stripped;
  } cases[] = {
      {"Scope (2)", "Scope"},       {"Scope  (12)", "Scope"},
      {"Scope(3)", "Scope"},        {"Scope ()", "Scope ()"},
      {"Scope (x2)", "Scope (x2)"}, {"Scope (2) ", "Scope (2)"},
      {"Scope   ", "Scope"},        {"(7)", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripNumberSuffix(c.name), c.stripped) << c.name;
}

}  // namespace
}  // namespace tav
