#pragma once

#include "script/interpreter/sl_internal_procedure.h"
#include "script/interpreter/sl_polymorph_procedure.h"

namespace tav {

// Element access of arrays (stacks, blocks and procedures included), dictionaries and records.

// collection: the number of elements of an array or a dictionary.
class TSLCountProcedure final : public TSLPolymorphProcedure {
 public:
  TSLCountProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// array index, or dictionary-or-record name: the element.
class TSLGetProcedure final : public TSLPolymorphProcedure {
 public:
  TSLGetProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// array index value: sets the element (an index equal to the count appends); dictionary name
// value: adds a new entry; record name value: sets the field.
class TSLPutProcedure final : public TSLPolymorphProcedure {
 public:
  TSLPutProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// array index, or dictionary key (a name or a string): removes the element.
class TSLDelProcedure final : public TSLPolymorphProcedure {
 public:
  TSLDelProcedure() { RegisterProcedures(); }

 protected:
  void RegisterProcedures() override;
};

// dictionary name value: sets the entry, replacing one that exists.
class TSLPutsProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// array index value: inserts value at index (for a stack, index counts from the top).
class TSLInsertProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// array index count: a new array of the elements index to index + count - 1, the same objects.
class TSLGetSubArrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// target index source: target's elements from index on become source's, appended where index
// reaches the count; target stays on the stack.
class TSLPutSubArrProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

// record: the name of its type, a literal name.
class TSLGetRecordTypeProcedure final : public TSLInternalProcedure {
 public:
  void Execute(TSLContext& context) override;
};

}  // namespace tav
