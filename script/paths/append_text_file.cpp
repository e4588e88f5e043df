/*
 * Appends text with raw POSIX calls, writing until every byte is taken and raising an exception
 * with the system's reason on failure.
 */
#include "script/paths/append_text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"

namespace tav {

namespace {
[[noreturn]] void RaiseFileError(const char* what, const std::string& program_path) {
  throw Exception(Format("Cannot %s file \"%s\". %s", what, program_path, std::strerror(errno)));
}
}  // namespace

void AppendTextFile(const std::string& program_path, const std::string& text) {
  // Without O_CREAT a missing file fails here, even when text is empty.
  const int file = ::open(LinuxPath(program_path).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (file < 0) RaiseFileError("open", program_path);
  for (size_t written = 0; written < text.size();) {
    const ssize_t count = ::write(file, text.data() + written, text.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // close may change errno, so it is saved first; a write of 0 bytes sets none and is reported
      // as a full disk.
      const int error = count < 0 ? errno : ENOSPC;
      ::close(file);
      errno = error;
      RaiseFileError("write", program_path);
    }
    written += static_cast<size_t>(count);
  }
  // Some file systems report a delayed write error only at close.
  if (::close(file) != 0) RaiseFileError("write", program_path);
}

}  // namespace tav
