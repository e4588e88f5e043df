#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// The words on folders. Paths are program paths, mapped onto the Linux file system; every
// drive letter stands for its one root. The words that push a boolean report failure only
// through false.

// path: makes it the current folder; a failure raises the input/output failure.
class TSLChDirProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// drive: the current folder (of every drive, as all drives share the one file system).
class TSLGetDirProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// The current folder.
class TSLGetCurrentDirProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: makes it the current folder.
class TSLSetCurrentDirProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: creates one folder.
class TSLCreateDirProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: creates the folder and every missing one above it; true also when it exists.
class TSLForceDirectoriesProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: removes an empty folder.
class TSLRemoveDirProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// path: whether the folder exists.
class TSLDirectoryExistsProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
