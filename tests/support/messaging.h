#pragma once

namespace tav::test {

// Creates the process-wide segment pool, message pool and dispatcher unless they exist.
void CreateMessaging();

// As a fixture's first member: messaging exists before the members after it.
struct MessagingCreated {
  MessagingCreated() { CreateMessaging(); }
};

}  // namespace tav::test
