/*
 * Moves the name versions of dictionaries as they join or leave the stack, then passes the change
 * to the base class. An arriving object is first checked to be a dictionary, so a refused one
 * changes nothing.
 */
#include "script/native/dictionary_stack_interface.h"

#include "script/composites/sl_dictionary.h"

namespace tav {

// The versions move before the stack changes: nothing looks a name up in between.

namespace {
void Arriving(TSLObject* object) { As<TSLDictionary>(object).NamesChanged(); }
}  // namespace

void TDictionaryStackInterface::Leaving(int32_t depth) const {
  // A depth outside the stack, such as 0 for a Pop from an empty one, is left to the base class.
  if (depth >= 0 && depth < GetCount()) {
    if (const TSLObject* leaving = Peek(depth); Is<TSLDictionary>(leaving))
      static_cast<const TSLDictionary*>(leaving)->NamesChanged();
  }
}

void TDictionaryStackInterface::Put(int32_t depth, TSLObject* object) {
  Arriving(object);
  // Must precede the base Put, after which Peek would find the new dictionary at this depth.
  Leaving(depth);
  TContextStackInterface::Put(depth, object);
}

void TDictionaryStackInterface::Clear() {
  for (int32_t depth = 0; depth < GetCount(); ++depth) Leaving(depth);
  TContextStackInterface::Clear();
}

void TDictionaryStackInterface::AddBottom(TSLObject* object) {
  Arriving(object);
  TContextStackInterface::AddBottom(object);
}

void TDictionaryStackInterface::Insert(int32_t depth, TSLObject* object) {
  Arriving(object);
  TContextStackInterface::Insert(depth, object);
}

void TDictionaryStackInterface::Delete(int32_t depth) {
  Leaving(depth);
  TContextStackInterface::Delete(depth);
}

void TDictionaryStackInterface::Push(TSLObject* object) {
  Arriving(object);
  TContextStackInterface::Push(object);
}

TRef<TSLObject> TDictionaryStackInterface::Pop(bool return_it) {
  Leaving(0);
  return TContextStackInterface::Pop(return_it);
}

}  // namespace tav
