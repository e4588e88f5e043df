/*
 * Runs helper programs through posix_spawnp and ends them with SIGTERM.
 */
#include "tests/ui/qt/x11/quiet_child.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tav::test {

pid_t StartQuietly(const std::vector<std::string>& arguments, int close_in_child) {
  std::vector<char*> argv;
  // The pointers borrow the strings of arguments, which outlive the spawn call.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (close_in_child >= 0) posix_spawn_file_actions_addclose(&actions, close_in_child);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  const int spawned = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns an error number on failure, not -1.
  return spawned == 0 ? child : -1;
}

void EndChild(pid_t child) {
  // Keeps a failed start's -1 from kill(), which would signal every process it may.
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

}  // namespace tav::test
