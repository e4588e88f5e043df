/*
 * Carries out the words that count, read, set, insert and remove elements of arrays, dictionaries
 * and records. The polymorph words register one function for each collection class they serve,
 * picked by the class of their deepest operand; the others fetch their operands directly. Apart
 * from the record type word, which passes the whole stack on, each peeks at its operands, works on
 * the collection and only then drops or replaces them. That order matters, since the references in
 * use point into objects the operand stack holds, and a step that throws leaves the operands in
 * place.
 */
#include "script/words/sl_collection_procedures.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"
#include "script/composites/sl_record.h"

namespace tav {

namespace {
// An index operand; one beyond 32 bits is out of every collection's range.
int32_t IndexOperand(TSLContext& context, int32_t depth) {
  const int64_t index = OperandAs<TSLLongint>(context, depth).Value();
  // The test comes before the cast: 4294967296 cut to 32 bits would be 0 and name the first
  // element, whereas here it becomes 2147483647. A value too far below 0 becomes that as well.
  const bool fits =
      index >= std::numeric_limits<int32_t>::min() && index <= std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(fits ? index : std::numeric_limits<int32_t>::max());
}

// index + offset, kept inside 32 bits: beyond them it is out of every collection's range.
int32_t Advance(int32_t index, int64_t offset) {
  // The sum is taken in 64 bits, so 2147483647 + 1 is cut back to 2147483647 instead of
  // overflowing.
  return static_cast<int32_t>(
      std::min<int64_t>(index + offset, std::numeric_limits<int32_t>::max()));
}

// An element pushed on the operand stack must be present. Out of line: the flattened cases
// below would take in all the formatting otherwise.
[[noreturn, gnu::noinline]] void RaiseAbsentAt(const TSLCollection& collection, int32_t index) {
  throw Exception(Format("%s.Get: object at index %d is absent", collection.ClassName(), index));
}
[[noreturn, gnu::noinline]] void RaiseAbsentNamed(const TSLCollection& collection,
                                                  const std::string& name) {
  throw Exception(Format("%s.Get: object at name '%s' is absent", collection.ClassName(), name));
}

template <class TCollection>
void CountElements(TSLContext& context) {
  // The count is saved first, because the drop may release the last hold on the collection.
  const int32_t count = OperandAs<TCollection>(context, 0).GetCount();
  DropOperands(context, 1);
  PushInteger(context, count);
}

[[gnu::flatten]] void GetFromArray(TSLContext& context) {
  const int32_t index = IndexOperand(context, 0);
  const auto& array = OperandAs<TSLArray>(context, 1);
  TSLObject* element = array.ElementAt(index);
  // A null element raises here, with both operands still on the stack.
  if (!element) RaiseAbsentAt(array, index);
  ReplaceOperands(context, 2, element);
}

[[gnu::flatten]] void GetFromDictionary(TSLContext& context) {
  const auto& key = OperandAs<TSLIdent>(context, 0);
  const auto& dictionary = OperandAs<TSLDictionary>(context, 1);
  // The name goes in with the hash it carries; GetByName searches by the name alone.
  TSLObject* element = dictionary.GetObjWithName(key.Name(), key.NameHash());
  if (!element) RaiseAbsentNamed(dictionary, key.Name());
  ReplaceOperands(context, 2, element);
}

void GetByName(TSLContext& context) {
  const std::string& name = OperandAs<TSLIdent>(context, 0).Name();
  const auto& collection = OperandAs<TSLNamedCollection>(context, 1);
  TSLObject* element = collection.GetObjWithName(name);
  if (!element) RaiseAbsentNamed(collection, name);
  ReplaceOperands(context, 2, element);
}

[[gnu::flatten]] void PutIntoArray(TSLContext& context) {
  OperandAs<TSLArray>(context, 2)
      .SetElementAt(IndexOperand(context, 1), context.OperandStack().Peek(0));
  DropOperands(context, 3);
}

[[gnu::flatten]] void AddToDictionary(TSLContext& context) {
  const auto& key = OperandAs<TSLIdent>(context, 1);
  OperandAs<TSLDictionary>(context, 2)
      .AddObject(key.Name(), key.NameHash(), context.OperandStack().Peek(0));
  DropOperands(context, 3);
}

void SetField(TSLContext& context) {
  OperandAs<TSLRecord>(context, 2)
      .SetObjWithName(OperandAs<TSLIdent>(context, 1).Name(), context.OperandStack().Peek(0));
  DropOperands(context, 3);
}

[[gnu::flatten]] void DeleteFromArray(TSLContext& context) {
  OperandAs<TSLArray>(context, 1).Delete(IndexOperand(context, 0));
  DropOperands(context, 2);
}

[[gnu::flatten]] void DeleteFromDictionary(TSLContext& context) {
  auto& dictionary = OperandAs<TSLDictionary>(context, 1);
  // A name key hands over its stored hash; another key, such as a string, is left to KeyOperand.
  if (const TSLObject* key = context.OperandStack().Peek(0); Is<TSLIdent>(key)) {
    const auto* name = static_cast<const TSLIdent*>(key);
    dictionary.RemoveObject(name->Name(), name->NameHash());
  } else {
    dictionary.RemoveObject(KeyOperand(context, 0));
  }
  DropOperands(context, 2);
}
}  // namespace

void TSLCountProcedure::RegisterProcedures() {
  AddProcedure<TSLArray>(0, CountElements<TSLArray>);
  AddProcedure<TSLDictionary>(0, CountElements<TSLDictionary>);
}

void TSLGetProcedure::RegisterProcedures() {
  // The number is the depth of the operand whose class picks the function: the array lies at depth
  // 1, under the index at depth 0.
  AddProcedure<TSLArray>(1, GetFromArray);
  AddProcedure<TSLDictionary>(1, GetFromDictionary);
  AddProcedure<TSLRecord>(1, GetByName);
}

void TSLPutProcedure::RegisterProcedures() {
  AddProcedure<TSLArray>(2, PutIntoArray);
  AddProcedure<TSLDictionary>(2, AddToDictionary);
  AddProcedure<TSLRecord>(2, SetField);
}

void TSLDelProcedure::RegisterProcedures() {
  AddProcedure<TSLArray>(1, DeleteFromArray);
  AddProcedure<TSLDictionary>(1, DeleteFromDictionary);
}

void TSLPutsProcedure::Execute(TSLContext& context) {
  OperandAs<TSLDictionary>(context, 2)
      .ReplaceObject(OperandAs<TSLIdent>(context, 1).Name(), context.OperandStack().Peek(0));
  DropOperands(context, 3);
}

void TSLInsertProcedure::Execute(TSLContext& context) {
  OperandAs<TSLArray>(context, 2).Insert(IndexOperand(context, 1), context.OperandStack().Peek(0));
  DropOperands(context, 3);
}

void TSLGetSubArrProcedure::Execute(TSLContext& context) {
  const int32_t count = IndexOperand(context, 0);
  const int32_t index = IndexOperand(context, 1);
  const auto& source = OperandAs<TSLArray>(context, 2);
  const auto part = MakeRef<TSLArray>();
  // Index 2 with count 3 takes the elements at 2, 3 and 4. A count of 0 or less skips the loop and
  // gives an empty array.
  for (int32_t i = 0; i < count; ++i) part->Add(source.GetObjAtIndex(Advance(index, i)));
  DropOperands(context, 3);
  PushObject(context, part.Get());
}

void TSLPutSubArrProcedure::Execute(TSLContext& context) {
  const auto& source = OperandAs<TSLArray>(context, 0);
  const int32_t index = IndexOperand(context, 1);
  auto& target = OperandAs<TSLArray>(context, 2);
  // The elements are taken first: the source may be the target itself.
  std::vector<TRef<TSLObject>> elements;
  // With target [a b c] as its own source and index 1, a, b and c are taken first and then written
  // at 1, 2 and 3, giving [a a b c]. The references also keep an element alive once its place is
  // overwritten.
  for (int32_t i = 0; i < source.GetCount(); ++i) elements.emplace_back(source.GetObjAtIndex(i));
  for (size_t i = 0; i < elements.size(); ++i)
    target.SetObjAtIndex(Advance(index, static_cast<int64_t>(i)), elements[i].Get());
  DropOperands(context, 2);
}

void TSLGetRecordTypeProcedure::Execute(TSLContext& context) {
  ExecuteGetRecType(context.OperandStack().Stack());
}

}  // namespace tav
