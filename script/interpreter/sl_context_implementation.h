#pragma once

#include <cstdint>
#include <string>

#include "script/interpreter/sl_context.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_name_versions.h"
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

class TScriptTaskInterface;

// The one context class: the name look-up, the state and the error mark, and what the
// interpreter needs to take the tokens of a script one by one.
class TSLContextImplementation final : public TSLContext {
 public:
  TSLContextImplementation();
  ~TSLContextImplementation() override;  // abandons a wait

  TSLContextState GetState() const override { return state_; }
  int32_t GetCallState() const override;
  void SetCallState(int32_t call_state) override;
  TSLObject* LookupObject(const std::string& name) override;
  // What the last look-up of the name, an executable name met in a script, found in this
  // context, while still valid; else nullptr. A plain name keeps its look-up while its version
  // has not moved since.
  TSLObject* KeptLookup(const TSLIdent& name) const {
    const TSLIdent::TLookup& last = name.LastLookup();
    if (last.context == serial_ && last.version == TSLNameVersions::Version(name.NameHash()))
      return last.object;
    return nullptr;
  }
  void PushDictionary(TSLDictionary* dictionary) override;
  void AddNamespace(const std::string& name, TSLDictionary* dictionary) override;
  void RegisterNamespace(const std::string& name, TSLDictionary* dictionary) override;
  // Also notes the depths of the stacks, to which CutBackToStart returns.
  void PushBlock(TSLBlock* block) override;
  void Wait(const void* waiter, uint32_t timeout_ms) override;
  void Continue(const void* waiter) override;
  void Resume(const void* waiter) override;
  bool IsWaitingFor(const void* waiter) const override {
    return state_ == csWaiting && waiter_ == waiter;
  }
  void AbandonWait() override;
  void ResumeBreakpoint();

  // Namespace name to dictionary.
  TSLDictionary& Namespaces() const { return *namespaces_; }
  // Set by the script task from its own debug mode: scripts loaded meanwhile are announced to
  // the debugger.
  bool DebugMode() const { return debug_mode_; }
  void SetDebugMode(bool debug_mode) { debug_mode_ = debug_mode; }
  // The task that started the context, not held; nullptr when none did.
  TScriptTaskInterface* ScriptTask() const { return script_task_; }
  void SetScriptTask(TScriptTaskInterface* task) { script_task_ = task; }

  // The error mark: set while a script exception travels from where it arose to a handler;
  // ErrorToken is the source token where it arose.
  bool ErrorFlag() const { return error_flag_; }
  void SetErrorFlag() { error_flag_ = true; }
  TSLObject* ErrorToken() const { return error_token_.Get(); }
  void SetErrorToken(TSLObject* token) { error_token_ = token; }
  void ClearError();
  // After a run that failed: the stacks go back to what they held when the script began, which
  // frees what the run left on them, and the context is finished, so that it can run another
  // block. A waiting context stays waiting for the word that will continue it.
  void CutBackToStart();

  // The object a name stands for, or nullptr; found_in receives the dictionary where the last
  // part of a namespace or dotted name was found or belongs, when that is known.
  TSLObject* FindObject(const std::string& name, TSLDictionary** found_in = nullptr) const;

  // The tokenizer on top of the execution stack, nullptr when it is empty.
  TSLTokenizer* TopTokenizer() const {
    TSLObject* top = ExecutionStack().Stack().Top();
    return top ? &As<TSLTokenizer>(top) : nullptr;
  }
  // The source token of the top tokenizer, nullptr when there is none.
  TSLObject* CurrentSourceToken() const;
  // The source token of the topmost tokenizer that has one: where the script stands, also
  // while the tokenizer on top has not delivered anything yet.
  TSLObject* LatestSourceToken() const;
  // The source token of the word now executing, also after the word has dropped its tokenizer;
  // nullptr between words.
  TSLObject* WordToken() const { return word_token_; }
  // The top tokenizer's prepared object, so that the next step does not run it again.
  void ClearCurrentToken();

 private:
  friend class TSLInterpreter;

  // reusable, when given, is cleared when a dictionary searched may find names its own way.
  TSLObject* FindInDictionaryStack(const std::string& name, uint32_t hash,
                                   bool* reusable = nullptr) const;
  // LookupObject of an executable name met in a script; a plain name keeps what it found.
  TSLObject* LookupNameAfresh(const TSLIdent& name);
  [[noreturn]] static void RaiseNotFound(const std::string& name);

  // Tells the contexts apart in the names' last look-ups, also one made where another was.
  const uint64_t serial_;

  TRef<TSLDictionary> namespaces_;
  TSLContextState state_ = csIdle;
  const void* waiter_ = nullptr;  // while waiting
  int32_t step_over_depth_ = 0;
  // The depths of the stacks when the script began.
  int32_t start_operands_ = 0;
  int32_t start_tokenizers_ = 0;
  int32_t start_dictionaries_ = 0;
  bool debug_mode_ = false;
  TScriptTaskInterface* script_task_ = nullptr;
  TRef<TSLObject> error_token_;
  TSLObject* word_token_ = nullptr;  // held by the interpreter while the word runs
  // The tokenizer that delivered the last token; not held.
  const TSLTokenizer* fetched_by_ = nullptr;
  bool error_flag_ = false;
};

}  // namespace tav
