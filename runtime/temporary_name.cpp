/*
 * Builds unique names beside a file and tests whether the file can be written by creating and
 * deleting one such temporary, without touching the file itself.
 */
#include "runtime/temporary_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

std::string TemporaryNameFor(const std::string& file_name) {
  static std::atomic<unsigned> calls{0};
  // The first call in process 4321 for a.cfg gives a.cfg.4321.0.tmp, and the next one ends in
  // .1.tmp.
  return file_name + "." + std::to_string(getpid()) + "." + std::to_string(calls++) + ".tmp";
}

void CheckWritable(const std::string& file_name) {
  const std::filesystem::path path(file_name);
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    throw Exception(Format("the folder '%s' does not exist", folder.string()));
  }
  if (std::filesystem::is_directory(path, error)) {
    throw Exception(Format("'%s' is a folder", file_name));
  }
  const std::string probe = TemporaryNameFor(file_name);
  // O_EXCL fails on an existing name, so the removal below deletes only what this call made.
  const int file = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (file < 0) {
    throw Exception(Format("'%s' cannot be written: %s", file_name, std::strerror(errno)));
  }
  close(file);
  std::remove(probe.c_str());
}

}  // namespace tav
