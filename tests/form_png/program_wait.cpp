/*
 * Waits for a condition by running the program's loop within a time bound, and ends the program
 * when the bound passes.
 */
#include "tests/form_png/program_wait.h"

#include <cstdio>

#include "tests/app/bounded_loop.h"
#include "ui/application.h"

namespace tav::form_png {

bool Await(const std::function<bool()>& done, const std::string& what) {
  TApplication& application = RequireApplication();
  // Once the program has ended, the loop is not run again; the condition counts as it stands.
  if (application.Terminated()) return done();
  if (test::RunLoopBounded(done)) return true;
  if (application.Terminated()) return false;  // the program ended on its own
  std::fprintf(stderr, "form_png: gave up after %d s waiting for %s\n",
               static_cast<int>(test::kLoopBound.count()), what.c_str());
  application.Terminate();
  return false;
}

}  // namespace tav::form_png
