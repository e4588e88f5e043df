#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/app/forms/tree_app_form_fixture.h"

namespace tav::test {

// Scripts in the program, which reaches the drive simulator on "COM3" as in the device tree
// window's tests: with a login through the window (LoginThen) or without (InProgram).
class ProgramScriptFixture : public testing::Test, public TreeAppFormFixture {
 protected:
  ProgramScriptFixture() = default;
  // The drive runs the tree of that name and holds no parameter value yet.
  explicit ProgramScriptFixture(const std::string& tree) : TreeAppFormFixture({tree}) {}

  // Runs the program with its usual settings and, once it is ready, check.
  void InProgram(const std::function<void()>& check);
};

}  // namespace tav::test
