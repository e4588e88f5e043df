#pragma once

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// The words that define and find names in the context's dictionaries and namespaces.

// name value: defines name in the top dictionary, or, for a name with a namespace prefix, in
// the dictionary where its last part belongs; replaces an existing entry.
class TSLDefProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// dictionary name: removes the entry when there is one; name may be a string.
class TSLUndefProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// dictionary name: whether the dictionary holds name.
class TSLKnownProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// name: whether the context's look-up finds it (namespace prefix and dotted parts allowed).
class TSLGKnownProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string: whether the context has a namespace of that name.
class TSLNKnownProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// dictionary: pushes it on the dictionary stack.
class TSLBeginProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// Pops the dictionary stack; System, Create and Global stay.
class TSLEndProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// Pushes the dictionary on top of the dictionary stack.
class TSLCurrentdictProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string: a new empty dictionary as the namespace of that name, not on the dictionary stack.
class TSLCreateNamespaceProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// string: the module of that name, loaded through the storage manager, as a namespace.
class TSLImportProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
