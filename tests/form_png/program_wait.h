#pragma once

#include <functional>
#include <string>

namespace tav::form_png {

// Runs the program's loop until done holds. A wait that does not end within the loop's bound
// (test::RunLoopBounded) names what it waited for on stderr and ends the program, so that the run
// fails with that reason instead of hanging: false then, and at once for every wait after it.
bool Await(const std::function<bool()>& done, const std::string& what);

}  // namespace tav::form_png
