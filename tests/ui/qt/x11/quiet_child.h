#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace tav::test {

// Starts a program found on the PATH with its output discarded, in this process's environment;
// close_in_child is a file descriptor it does not inherit (-1: none). The child's id, or -1.
pid_t StartQuietly(const std::vector<std::string>& arguments, int close_in_child = -1);
// Ends a child started so and waits for it.
void EndChild(pid_t child);

}  // namespace tav::test
