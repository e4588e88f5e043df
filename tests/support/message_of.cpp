/*
 * Runs the action and turns its Exception into text; exceptions of other types pass through.
 */
#include "tests/support/message_of.h"

#include "runtime/exception.h"

namespace tav::test {

std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "(no error)";
}

}  // namespace tav::test
