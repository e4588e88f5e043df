#pragma once

#include <cstdint>

#include "script/composites/sl_array.h"
#include "script/composites/sl_collection.h"
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

// A loop over a collection: each pass delivers an element (of a dictionary or record: its
// name, as a literal name), then the body. The count is read afresh at every pass.
class TSLForallTokenizer final : public TSLLoopTokenizer {
 public:
  void SetCollection(TSLCollection* collection, TSLArray* body);
  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 private:
  // The element of the pass, nullptr when it is absent.
  TSLObject* Element();

  TRef<TSLArray> body_;
  int32_t position_ = 0;
  TRef<TSLCollection> collection_;
  int32_t index_ = 0;
  bool element_delivered_ = false;
  TRef<TSLObject> name_;  // the name delivered for an element of a named collection
};

}  // namespace tav
