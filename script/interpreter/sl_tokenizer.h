#pragma once

#include <cstdint>

#include "script/composites/sl_array.h"
#include "script/values/sl_object.h"

namespace tav {

class TSLContextImplementation;

// A source of tokens on the execution stack: an element of a block, of a procedure body or of
// a loop body, or a single object. It keeps the token it delivered last and what that token
// stands for, until it delivers the next one.
//
// The interpreter takes tokens as plain pointers: their block or dictionary holds them, and a
// hold on freeing (TFreeHold) keeps alive what the running word lets go. A tokenizer pins its
// token, holding it counted, where it must outlive that: when its word is to run again (a call
// state other than 0) and when the interpreter returns with the token not yet run.
class TSLTokenizer : public TSLObject {
 public:
  // The next element, or nullptr when there is none left; the element stays held by the
  // tokenizer or its block until the next call.
  virtual TSLObject* GetNextToken(TSLContextImplementation& context);

  // Takes a token just delivered as the current one, to be run when it is executable and else
  // pushed as it is.
  void SetCurrentToken(TSLObject* token) {
    if (pinned_current_) Unpin();
    source_token_ = token;
    current_object_ = token;
    execute_current_ = token->IsExecutable();
  }
  // Lets the current token, a name, stand for what it was found to be.
  void SetFoundObject(TSLObject* found, bool execute) {
    current_object_ = found;
    execute_current_ = execute;
  }
  // Takes a name just delivered as the current token, standing for the word it was found to be.
  // One store each, where SetCurrentToken and SetFoundObject would write the token twice.
  void SetCurrentWord(TSLObject* token, TSLObject* word) {
    if (pinned_current_) Unpin();
    source_token_ = token;
    current_object_ = word;
    execute_current_ = true;
  }
  void ClearToken() {
    if (pinned_current_) Unpin();
    source_token_ = nullptr;
    current_object_ = nullptr;
    execute_current_ = false;
  }
  // Holds the current token and what it stands for counted until the next token.
  void Pin();

  // The call state of the word this tokenizer delivered: while it is not 0 the word runs again
  // instead of the next token.
  int32_t CallState() const { return call_state_; }
  void SetCallState(int32_t call_state) {
    call_state_ = call_state;
    if (call_state != 0) Pin();
  }
  TSLObject* CurrentObject() const { return current_object_; }
  bool ExecuteCurrent() const { return execute_current_; }
  // The token as delivered, before name resolution; its debug information gives its position.
  TSLObject* SourceToken() const { return source_token_; }
  // The next element of the block the tokenizer walks, nullptr when it walks none or has
  // walked it to its end: GetNextToken then tells what comes next. Inline, so that the elements
  // of blocks and loop bodies cost no virtual call.
  TSLObject* NextWalkedElement() { return walked_ ? walked_->NextElement(position_) : nullptr; }
  // True when the tokenizer has nothing to deliver after the block it walks.
  bool OnlyWalks() const { return only_walks_; }

 protected:
  TSLTokenizer() : TSLObject(skTokenizer) {}

  // Lets the interpreter take the elements of block from the first on before it asks
  // GetNextToken again, unless only_walks; the tokenizer holds block meanwhile.
  void Walk(TSLArray* block, bool only_walks = false) {
    walked_ = block;
    position_ = 0;
    only_walks_ = only_walks;
  }
  // The position in the block walked; also for a block a derived class walks itself.
  int32_t& Position() { return position_; }

 private:
  void Unpin();

  int32_t call_state_ = 0;
  bool execute_current_ = false;
  bool only_walks_ = false;
  TSLArray* walked_ = nullptr;
  int32_t position_ = 0;
  TSLObject* source_token_ = nullptr;
  TSLObject* current_object_ = nullptr;  // the source token or what the name stands for
  TRef<TSLObject> pinned_source_;
  TRef<TSLObject> pinned_current_;  // none while nothing is pinned
};

template <>
struct TSLKindsOf<TSLTokenizer> : TSLKinds<skTokenizer, skTokenizer> {};

// Base of the loops, at which "exitloop" stops.
class TSLLoopTokenizer : public TSLTokenizer {};

}  // namespace tav
