#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// The words on files and file names. Paths are program paths, mapped onto the Linux file
// system. The words that push a boolean report failure only through false.

// path: whether the file exists (a folder is no file).
class TSLFileExistProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: deletes the file.
class TSLDeleteFileProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// old new: renames (moves) old to new; an existing new is never replaced.
class TSLRenameFileProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: the file's attribute bits, -1 when it does not exist.
class TSLFileGetAttrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// name folders: name when that file exists, else the first existing file of a folder of the
// ";"-separated list joined to name; empty when there is none.
class TSLFileSearchProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// pattern attributes: an array with a dictionary ("Attr", "Name", "Size", "Time") per matching
// file or folder.
class TSLGetDirContentsProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: the extension with its dot, empty when none.
class TSLExtFileExtProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: the file name without its folder.
class TSLExtFileNameProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: the folder with its final separator.
class TSLExtFilePathProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path ext: path with its extension replaced by ext (given with its dot; empty removes it).
class TSLChFileExtProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
