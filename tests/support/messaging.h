#pragma once

namespace tav::test {

// Creates the process-wide segment pool, message pool and dispatcher unless they exist.
void CreateMessaging();

}  // namespace tav::test
