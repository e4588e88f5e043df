#pragma once

#include "script/interpreter/sl_tokenizer.h"

namespace tav {

// Delivers one object once: a word scheduled to run next.
class TSLObjectTokenizer final : public TSLTokenizer {
 public:
  explicit TSLObjectTokenizer(TSLObject* object) : held_object_(object) {}

  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 private:
  TRef<TSLObject> held_object_;
  bool pending_ = true;
};

}  // namespace tav
