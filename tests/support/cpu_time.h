#pragma once

namespace tav::test {

// The processor time the process has used so far, user and system, in seconds: a loop that
// should sleep shows here whether it spun.
double ProcessCpuSeconds();

}  // namespace tav::test
