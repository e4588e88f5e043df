#pragma once

#include <cstdint>

#include "script/sl_object.h"

namespace tav {

class TSLContextImplementation;

// A source of tokens on the execution stack: an element of a block, of a procedure body or of
// a loop body, or a single object. It holds the token it delivered last and what that token
// stands for, until it delivers the next one.
class TSLTokenizer : public TSLObject {
 public:
  // The next element, or nullptr when there is none left; the element stays held by the
  // tokenizer or its block until the next call.
  virtual TSLObject* GetNextToken(TSLContextImplementation& context);

  // Takes a token just delivered as the current one, to be run when it is executable and else
  // pushed as it is.
  void SetCurrentToken(TSLObject* token) {
    source_token_ = token;
    found_object_ = nullptr;
    current_object_ = token;
    execute_current_ = token->IsExecutable();
  }
  // Lets the current token, a name, stand for what it was found to be.
  void SetFoundObject(TSLObject* found, bool execute) {
    found_object_ = found;
    current_object_ = found;
    execute_current_ = execute;
  }
  void ClearToken() {
    source_token_ = nullptr;
    found_object_ = nullptr;
    current_object_ = nullptr;
    execute_current_ = false;
  }

  // The call state of the word this tokenizer delivered: while it is not 0 the word runs again
  // instead of the next token.
  int32_t CallState() const { return call_state_; }
  void SetCallState(int32_t call_state) { call_state_ = call_state; }
  TSLObject* CurrentObject() const { return current_object_; }
  bool ExecuteCurrent() const { return execute_current_; }
  // The token as delivered, before name resolution; its debug information gives its position.
  TSLObject* SourceToken() const { return source_token_.Get(); }

 protected:
  TSLTokenizer() : TSLObject(skTokenizer) {}

 private:
  int32_t call_state_ = 0;
  bool execute_current_ = false;
  TRef<TSLObject> source_token_;
  // What the source token, an executable name, stands for; held only for a name, so that
  // every other token costs one reference instead of two.
  TRef<TSLObject> found_object_;
  TSLObject* current_object_ = nullptr;  // the source token or the found object
};

template <>
struct TSLKindsOf<TSLTokenizer> : TSLKinds<skTokenizer, skTokenizer> {};

// Base of the loops, at which "exitloop" stops.
class TSLLoopTokenizer : public TSLTokenizer {};

}  // namespace tav
