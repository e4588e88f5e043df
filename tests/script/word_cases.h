#pragma once

#include <initializer_list>
#include <string>

namespace tav::test {

struct TWordCase {
  const char* script;  // the contents of a block
  const char* result;  // the operand stack afterwards, or "error: " and the message
};

struct TDefinition {
  const char* name;
  const char* value;  // script text
};

// Runs each script in a context of its own, whose Global holds the definitions.
void ExpectWordCases(std::initializer_list<TWordCase> cases,
                     std::initializer_list<TDefinition> definitions = {});

// Runs the script inside a "tryexcept" whose handler leaves the "Msg" of the exception.
std::string Caught(const std::string& script);

}  // namespace tav::test
