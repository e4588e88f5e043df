#pragma once

#include <functional>
#include <string>

namespace tav::test {

// The message of the program exception that action raises, or "(no error)".
std::string MessageOf(const std::function<void()>& action);

}  // namespace tav::test
