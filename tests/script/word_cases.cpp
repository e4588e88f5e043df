/*
 * Wraps the text of a case in a [B ... ] block and compares what a fresh runner returns, so
 * neither operands nor definitions carry over from one case to the next.
 */
#include "tests/script/word_cases.h"

#include <gtest/gtest.h>

#include "tests/script/script_runner.h"

namespace tav::test {

void ExpectWordCases(std::initializer_list<TWordCase> cases,
                     std::initializer_list<TDefinition> definitions) {
  for (const TWordCase& c : cases) {
    TScriptRunner runner;
    for (const TDefinition& definition : definitions) {
      runner.Define(definition.name, definition.value);
    }
    // The loop reports from one place, so the streamed script tells which case failed.
    EXPECT_EQ(runner.Run(std::string("[B ") + c.script + " ]"), c.result) << c.script;
  }
}

std::string Caught(const std::string& script) {
  TScriptRunner runner;
  return runner.Run("[B [B " + script + " ] [B /Msg get ] tryexcept ]");
}

}  // namespace tav::test
