#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "script/native/context_stack_interface.h"
#include "script/interpreter/sl_block_tokenizer.h"
#include "script/values/sl_object.h"

namespace tav {

class TContextInterfaceImplementation;
class TSLBlock;
class TSLDictionary;

enum TSLContextState : uint8_t {
  csIdle,
  csRunning,
  csWaiting,
  csContinuing,
  csBreakpoint,
  csTimeSliceOver,
  csFinished
};

// Everything one running script owns: its operand, execution and dictionary stacks, its
// namespaces and its state. The interpreter is shared; the built-in words and native classes
// read and change the script through this class. Each stack holds at most the depth that
// ScriptLimits() gives when the context is made; a push past it raises "operand stack
// overflow", "execution stack overflow" or "dictionary stack overflow".
class TSLContext : public TSLObject {
 public:
  using THandler = std::function<void(TSLContext& context)>;
  // How a wait ended otherwise than by a Continue of its waiter.
  enum TWaitEnd : uint8_t { weTimedOut, weAbandoned };
  using TWaitEndHandler = std::function<void(TWaitEnd how)>;

  static constexpr uint32_t kNoTimeOut = 0x7FFFFFFF;

  ~TSLContext() override;

  TPlainStackInterface& OperandStack() const { return operand_stack_; }
  // Tokenizers; the top one delivers the next token.
  TPlainStackInterface& ExecutionStack() const { return execution_stack_; }
  // Dictionaries searched by unqualified names, the top one first.
  TContextStackInterface& DictionaryStack() const { return *dictionary_stack_; }
  // What built-in words and native script classes may do to the script.
  TContextInterfaceImplementation& ContextInterface() const { return *context_interface_; }

  // Called by Continue; the script task that runs the context installs itself here.
  void SetOnContinue(THandler handler) { on_continue_ = std::move(handler); }
  void SetOnResume(THandler handler) { on_resume_ = std::move(handler); }
  // The time-out of the last Wait, in ms.
  uint32_t WaitTime() const { return wait_time_; }
  void SetWaitTime(uint32_t milliseconds) { wait_time_ = milliseconds; }
  // The storage path of the running script.
  const std::string& ScriptName() const { return script_name_; }
  void SetScriptName(std::string name) { script_name_ = std::move(name); }

  virtual TSLContextState GetState() const = 0;
  // The call state of the word now executing; 0 at its first execution.
  virtual int32_t GetCallState() const = 0;
  virtual void SetCallState(int32_t call_state) = 0;
  // The object a name stands for; a name that is not found raises.
  virtual TSLObject* LookupObject(const std::string& name) = 0;
  virtual void PushDictionary(TSLDictionary* dictionary) = 0;
  // Pushes the dictionary and makes it the namespace of that name.
  virtual void AddNamespace(const std::string& name, TSLDictionary* dictionary) = 0;
  // Makes the dictionary the namespace of that name without pushing it.
  virtual void RegisterNamespace(const std::string& name, TSLDictionary* dictionary) = 0;
  // Starts running a block or procedure on the stacks as they are.
  virtual void PushBlock(TSLBlock* block) = 0;
  // The waiter is the identity of the wait: the object that will continue the script. Only a
  // Continue of that waiter ends it ("continue called by an object the script does not wait
  // for" otherwise).
  virtual void Wait(const void* waiter, uint32_t timeout_ms) = 0;
  virtual void Continue(const void* waiter) = 0;
  // Continues a waiting script whose wait timed out.
  virtual void Resume(const void* waiter) = 0;
  virtual bool IsWaitingFor(const void* waiter) const = 0;
  // Ends a wait that nothing is to continue any more, as its run has ended: the context is
  // finished.
  virtual void AbandonWait() = 0;
  // Hears once how the wait in progress ends when its time-out ends it or it is abandoned, the
  // context going included; a Continue ends it without a word. Set after Wait.
  void SetWaitEndHandler(TWaitEndHandler handler) { wait_end_handler_ = std::move(handler); }

  // Runs the named word right after the word now executing.
  void ExecuteWord(const std::string& name);
  // Runs block next, with the tokenizer that an earlier block left behind when there is one.
  void CallBlock(TSLArray* block) {
    TRef<TSLObject> tokenizer = spare_block_tokenizer_ ? std::move(spare_block_tokenizer_)
                                                       : MakeRef<TSLBlockTokenizer>();
    static_cast<TSLBlockTokenizer*>(tokenizer.Get())->SetBlock(block);
    execution_stack_.Push(std::move(tokenizer));
  }
  // Drops the top tokenizer, which has no token left. A plain block tokenizer that nobody else
  // holds is kept for the next CallBlock: a procedure call then makes no tokenizer.
  void DropTokenizer();

 protected:
  TSLContext();

  void CallOnContinue() {
    if (on_continue_) on_continue_(*this);
  }
  void CallOnResume() {
    if (on_resume_) on_resume_(*this);
  }
  // Once: the handler is forgotten first.
  void CallWaitEndHandler(TWaitEnd how) {
    if (const TWaitEndHandler handler = std::exchange(wait_end_handler_, nullptr)) handler(how);
  }
  void ForgetWaitEndHandler() { wait_end_handler_ = nullptr; }

 private:
  // Held in place, not behind a pointer: the interpreter and the words reach them at every
  // token. Changing a stack does not change the context itself.
  mutable TPlainStackInterface operand_stack_;
  mutable TPlainStackInterface execution_stack_;
  std::unique_ptr<TContextStackInterface> dictionary_stack_;
  std::unique_ptr<TContextInterfaceImplementation> context_interface_;
  THandler on_continue_;
  THandler on_resume_;
  TWaitEndHandler wait_end_handler_;
  uint32_t wait_time_ = kNoTimeOut;
  std::string script_name_;
  TRef<TSLObject> spare_block_tokenizer_;  // a TSLBlockTokenizer without a block
};

}  // namespace tav
