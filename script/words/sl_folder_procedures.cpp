/*
 * Changes, reports, creates, removes and tests folders for scripts. Both words that change the
 * folder share ChangeFolder, which returns an errno value: one turns it into an exception with a
 * readable text, the other into a boolean.
 */
#include "script/words/sl_folder_procedures.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "script/interpreter/sl_operands.h"

namespace tav {

namespace {
// The input/output failure of the original's file system for an errno value.
std::string InOutErrorText(int error) {
  switch (error) {
    case ENOENT: return "File not found";
    case ENOTDIR: return "Path not found";
    case EACCES: return "File access denied";
    case ENAMETOOLONG:
    case EINVAL: return "Invalid filename";
    default: return Format("I/O error %d", error);
  }
}

// Makes path the current folder: 0, or the errno value of the failure.
int ChangeFolder(const std::string& path) {
  // An empty path is reported as EINVAL, so it ends up as "Invalid filename".
  if (path.empty()) return EINVAL;
  return ::chdir(LinuxPath(path).c_str()) == 0 ? 0 : errno;
}
}  // namespace

void TSLChDirProcedure::Execute(TSLContext& context) {
  // Zero means success, so the condition holds only for a failure.
  if (const int error = ChangeFolder(PopString(context))) throw Exception(InOutErrorText(error));
}

void TSLGetDirProcedure::Execute(TSLContext& context) {
  // The drive is popped only to take it off the stack; its value has no effect.
  PopInteger(context);
  PushString(context, CurrentFolder());
}

void TSLGetCurrentDirProcedure::Execute(TSLContext& context) {
  PushString(context, CurrentFolder());
}

void TSLSetCurrentDirProcedure::Execute(TSLContext& context) {
  PushBoolean(context, ChangeFolder(PopString(context)) == 0);
}

void TSLCreateDirProcedure::Execute(TSLContext& context) {
  const std::string path = PopString(context);
  // The process umask narrows the 0777 mode. An existing folder or a missing parent gives false.
  PushBoolean(context, !path.empty() && ::mkdir(LinuxPath(path).c_str(), 0777) == 0);
}

void TSLForceDirectoriesProcedure::Execute(TSLContext& context) {
  const std::string path = PopString(context);
  std::error_code error;
  if (!path.empty()) std::filesystem::create_directories(LinuxPath(path), error);
  // create_directories also returns false when the folder already exists, so the answer rests on
  // the error code and a check of the folder instead.
  PushBoolean(context, !path.empty() && !error && DirectoryExists(path));
}

void TSLRemoveDirProcedure::Execute(TSLContext& context) {
  const std::string path = PopString(context);
  PushBoolean(context, !path.empty() && ::rmdir(LinuxPath(path).c_str()) == 0);
}

void TSLDirectoryExistsProcedure::Execute(TSLContext& context) {
  PushBoolean(context, DirectoryExists(PopString(context)));
}

}  // namespace tav
