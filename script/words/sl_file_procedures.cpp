/*
 * Pops program paths and names from the operand stack, carries out the file operation and pushes
 * one result. Paths go through LinuxPath before they reach a system call here. Operands come off
 * in reverse order, the last one written in the script first, so the order of the pops matters.
 * The words that take a name apart or change its extension work on the text alone.
 */
#include "script/words/sl_file_procedures.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

#include "script/paths/file_attributes.h"
#include "script/paths/file_name_part.h"
#include "script/paths/find_files.h"
#include "script/paths/program_path.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/interpreter/sl_operands.h"

namespace tav {

namespace {
// Renames without replacing an existing target, as the original's file system does; a file
// system that cannot refuse atomically is asked first.
bool RenameFile(const std::string& old_name, const std::string& new_name) {
  const std::string from = LinuxPath(old_name);
  const std::string to = LinuxPath(new_name);
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  // These two codes can mean that the flag or the call is unsupported, so the fallback below is
  // tried. Other errors, such as EEXIST for an existing target, are final.
  if (errno != EINVAL && errno != ENOSYS) return false;
  struct stat status;
  // lstat does not follow links, so a symbolic link whose own target is missing still counts as an
  // existing name.
  return ::lstat(to.c_str(), &status) != 0 && ::rename(from.c_str(), to.c_str()) == 0;
}

std::string SearchFile(const std::string& name, const std::string& folders) {
  if (FileExists(name)) return name;
  size_t start = 0;
  while (start < folders.size()) {
    size_t end = folders.find(';', start);
    // The last folder has no semicolon after it and runs to the end of the list.
    if (end == std::string::npos) end = folders.size();
    std::string path = folders.substr(start, end - start);
    // For the name x.txt, the list C:\a;D: tries C:\a\x.txt and then D:x.txt. An empty entry gets
    // no separator, so it tries the bare name.
    if (!path.empty() && path.back() != ':' && path.back() != '\\') path += '\\';
    path += name;
    if (FileExists(path)) return path;
    start = end + 1;
  }
  return {};
}

void PushNamePart(TSLContext& context, TFileNamePart part) {
  PushString(context, FileNamePart(PopString(context), part));
}
}  // namespace

void TSLFileExistProcedure::Execute(TSLContext& context) {
  PushBoolean(context, FileExists(PopString(context)));
}

void TSLDeleteFileProcedure::Execute(TSLContext& context) {
  const std::string path = PopString(context);
  // An empty path gives false without reaching the system call.
  PushBoolean(context, !path.empty() && ::unlink(LinuxPath(path).c_str()) == 0);
}

void TSLRenameFileProcedure::Execute(TSLContext& context) {
  const std::string new_name = PopString(context);
  const std::string old_name = PopString(context);
  PushBoolean(context, !old_name.empty() && !new_name.empty() && RenameFile(old_name, new_name));
}

void TSLFileGetAttrProcedure::Execute(TSLContext& context) {
  PushInteger(context, FileGetAttr(PopString(context)));
}

void TSLFileSearchProcedure::Execute(TSLContext& context) {
  const std::string folders = PopString(context);
  const std::string name = PopString(context);
  PushString(context, SearchFile(name, folders));
}

void TSLGetDirContentsProcedure::Execute(TSLContext& context) {
  // The attributes lie above the pattern, so they must be popped before the loop header pops the
  // pattern. Only their low 32 bits are used.
  const auto attributes = static_cast<int32_t>(PopInteger(context));
  const auto contents = MakeRef<TSLArray>();
  // The range expression is evaluated once, so the pattern is popped a single time however many
  // files are found.
  for (const TFoundFile& file : FindFiles(PopString(context), attributes)) {
    // A new dictionary for each file; sharing one would make every array element show the last
    // file.
    const auto entry = MakeRef<TSLDictionary>();
    entry->SetInteger("Attr", file.attributes);
    entry->SetString("Name", file.name);
    entry->SetInteger("Size", file.size);
    entry->SetInteger("Time", file.time);
    contents->Add(entry.Get());
  }
  PushObject(context, contents.Get());
}

void TSLExtFileExtProcedure::Execute(TSLContext& context) { PushNamePart(context, fpExtension); }

void TSLExtFileNameProcedure::Execute(TSLContext& context) { PushNamePart(context, fpName); }

void TSLExtFilePathProcedure::Execute(TSLContext& context) { PushNamePart(context, fpFolder); }

void TSLChFileExtProcedure::Execute(TSLContext& context) {
  const std::string extension = PopString(context);
  PushString(context, ChangeFileExt(PopString(context), extension));
}

}  // namespace tav
