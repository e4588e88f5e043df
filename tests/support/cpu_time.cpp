/*
 * Adds whole seconds and microseconds separately, then joins them: 1 s and 500000 us give 1.5.
 */
#include "tests/support/cpu_time.h"

#include <sys/resource.h>

namespace tav::test {

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
         (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace tav::test
