/*
 * Runs a body once for each element present in a collection. GetNextToken hands out the element
 * first and then the body's tokens, with element_delivered_ telling which is due.
 */
#include "script/interpreter/sl_forall_tokenizer.h"

#include "script/values/sl_ident.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

void TSLForallTokenizer::SetCollection(TSLCollection* collection, TSLArray* body) {
  collection_ = collection;
  body_ = body;
}

TSLObject* TSLForallTokenizer::Element() {
  if (Is<TSLNamedCollection>(collection_.Get())) {
    // Held in name_, since the caller gets a bare pointer to a new object.
    name_ = MakeRef<TSLIdent>(static_cast<TSLNamedCollection*>(collection_.Get())->NameAt(index_));
    return name_.Get();
  }
  return collection_->GetObjAtIndex(index_);
}

TSLObject* TSLForallTokenizer::GetNextToken(TSLContextImplementation&) {
  for (;;) {
    if (!element_delivered_) {
      if (index_ >= collection_->GetCount()) return nullptr;
      element_delivered_ = true;
      // An absent element has nothing to deliver; the body runs for the present ones.
      if (TSLObject* element = Element()) return element;
      // Starts at the body's end, so the pass is skipped: with a body of 4 elements, position_
      // becomes 4 and the next index follows.
      position_ = body_->GetCount();
    }
    if (TSLObject* element = body_->NextElement(position_)) return element;
    ++index_;
    element_delivered_ = false;
    position_ = 0;
  }
}

}  // namespace tav
