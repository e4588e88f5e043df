/*
 * Finds the objects that names stand for and moves a context through its states. PushBlock starts
 * a run from idle or finished; Wait suspends it, and Continue, Resume or AbandonWait ends the
 * wait. Plain names are searched down the dictionary stack and may keep their result in the name
 * itself, while names with ':' or '.' are resolved part by part at each look-up. CutBackToStart
 * relies on the depths that PushBlock noted.
 */
#include "script/interpreter/sl_context_implementation.h"

#include <string_view>
#include <typeinfo>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_tokenizer.h"

namespace tav {

namespace {
uint64_t next_serial = 0;  // contexts are made on one thread, as all script values
}  // namespace

// The first context gets serial 1, so 0 belongs to no context.
TSLContextImplementation::TSLContextImplementation()
    : serial_(++next_serial), namespaces_(MakeRef<TSLDictionary>()) {}

TSLContextImplementation::~TSLContextImplementation() { AbandonWait(); }

// The call state lives in the top tokenizer, so a word must read or set it before it pushes or
// drops one.
int32_t TSLContextImplementation::GetCallState() const {
  return As<TSLTokenizer>(ExecutionStack().Peek(0)).CallState();
}

void TSLContextImplementation::SetCallState(int32_t call_state) {
  As<TSLTokenizer>(ExecutionStack().Peek(0)).SetCallState(call_state);
}

TSLObject* TSLContextImplementation::LookupObject(const std::string& name) {
  TSLObject* found = FindObject(name);
  if (!found) RaiseNotFound(name);
  return found;
}

TSLObject* TSLContextImplementation::LookupNameAfresh(const TSLIdent& name) {
  // Only plain names are kept: the others depend on the namespaces and on dictionaries that
  // are on no dictionary stack.
  if (!name.IsPlainName()) return LookupObject(name.Name());
  // Read before the search: a change during it then leaves the kept look-up outdated, not wrongly
  // valid.
  const uint64_t version = TSLNameVersions::Version(name.NameHash());
  bool reusable = true;
  TSLObject* found = FindInDictionaryStack(name.Name(), name.NameHash(), &reusable);
  if (!found) RaiseNotFound(name.Name());
  name.LastLookup() = reusable ? TSLIdent::TLookup{serial_, version, found} : TSLIdent::TLookup{};
  return found;
}

void TSLContextImplementation::RaiseNotFound(const std::string& name) {
  throw Exception(Format("object with name '%s' not found", name));
}

void TSLContextImplementation::PushDictionary(TSLDictionary* dictionary) {
  DictionaryStack().Push(&As<TSLDictionary>(dictionary));
}

void TSLContextImplementation::AddNamespace(const std::string& name, TSLDictionary* dictionary) {
  RegisterNamespace(name, dictionary);
  DictionaryStack().Push(dictionary);
}

void TSLContextImplementation::RegisterNamespace(const std::string& name,
                                                 TSLDictionary* dictionary) {
  namespaces_->AddObject(name, &As<TSLDictionary>(dictionary));
}

void TSLContextImplementation::PushBlock(TSLBlock* block) {
  if (state_ != csIdle && state_ != csFinished)
    throw Exception("PushBlock is only allowed in finished or idle state");
  // Noted before Execute touches the stacks. With 2 operands already there, CutBackToStart returns
  // to 2, whatever the run has added.
  start_operands_ = OperandStack().GetCount();
  start_tokenizers_ = ExecutionStack().GetCount();
  start_dictionaries_ = DictionaryStack().GetCount();
  // A procedure runs as a call.
  As<TSLBlock>(block).Execute(*this);
  // Set only once Execute has returned: if it throws, the context stays idle or finished and
  // PushBlock can be called again.
  state_ = csRunning;
}

void TSLContextImplementation::Wait(const void* waiter, uint32_t timeout_ms) {
  if (state_ == csWaiting) throw Exception("wait called while in wait state");
  SetWaitTime(timeout_ms);
  // A handler left from an earlier wait must not hear of this one; this is why SetWaitEndHandler
  // has to follow Wait.
  ForgetWaitEndHandler();
  waiter_ = waiter;
  state_ = csWaiting;
}

void TSLContextImplementation::Continue(const void* waiter) {
  if (state_ != csWaiting) throw Exception("continue called while not in wait state");
  if (waiter != waiter_)
    throw Exception("continue called by an object the script does not wait for");
  // The wait is fully ended before the handler is called, as the handler may run the script on
  // into another Wait, whose state and waiter must not be overwritten.
  state_ = csContinuing;
  waiter_ = nullptr;
  ForgetWaitEndHandler();
  CallOnContinue();
}

void TSLContextImplementation::Resume(const void*) {
  if (state_ != csWaiting) throw Exception("resume called while not in wait state");
  state_ = csContinuing;
  waiter_ = nullptr;
  // Comes before CallOnResume: a script that runs on there may wait again and set a new handler,
  // which this time-out must not reach.
  CallWaitEndHandler(weTimedOut);
  CallOnResume();
}

void TSLContextImplementation::AbandonWait() {
  if (state_ != csWaiting) return;
  // Changed before the handler is called, so that a second AbandonWait, such as the destructor's,
  // returns at once.
  state_ = csFinished;
  waiter_ = nullptr;
  CallWaitEndHandler(weAbandoned);
}

void TSLContextImplementation::ResumeBreakpoint() {
  if (state_ != csBreakpoint) throw Exception("resume called while not in wait state");
  state_ = csRunning;
}

void TSLContextImplementation::ClearError() {
  error_flag_ = false;
  error_token_ = nullptr;
}

void TSLContextImplementation::CutBackToStart() {
  ExecutionStack().CutBack(start_tokenizers_);
  OperandStack().CutBack(start_operands_);
  DictionaryStack().CutBack(start_dictionaries_);
  if (state_ != csWaiting) state_ = csFinished;
}

TSLObject* TSLContextImplementation::FindInDictionaryStack(const std::string& name, uint32_t hash,
                                                           bool* reusable) const {
  const TContextStackInterface& dictionaries = DictionaryStack();
  for (int32_t depth = 0; depth < dictionaries.GetCount(); ++depth) {
    const auto& dictionary = As<TSLDictionary>(dictionaries.Peek(depth));
    int32_t index;
    // A derived dictionary may look names up in its own way, so only the exact class takes the
    // short cut by hash.
    if (typeid(dictionary) == typeid(TSLDictionary)) {
      index = dictionary.IndexOfHashedName(name, hash);
    } else {
      index = dictionary.IndexOfName(name);
      // Cleared even when the name is not found here: a find further down must not be kept, as
      // this dictionary may answer for the name later.
      if (reusable) *reusable = false;
    }
    if (index >= 0) return dictionary.GetObjAtIndex(index);
  }
  return nullptr;
}

TSLObject* TSLContextImplementation::FindObject(const std::string& name,
                                                TSLDictionary** found_in) const {
  if (found_in) *found_in = nullptr;
  if (name.find_first_of(":.") == std::string::npos)
    return FindInDictionaryStack(name, TSLNameVersions::Hash(name));
  // For "a:b.c", the namespace a is taken first, then b is looked up in it and must be a
  // dictionary, then c is looked up in b, and found_in receives b. For "b.c", the dictionary stack
  // supplies b.
  std::string_view rest = name;
  TSLDictionary* dictionary = nullptr;
  for (;;) {
    if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
      const int32_t index = namespaces_->IndexOfName(std::string(rest.substr(0, colon)));
      if (index < 0) return nullptr;
      dictionary = &As<TSLDictionary>(namespaces_->GetObjAtIndex(index));
      rest.remove_prefix(colon + 1);
    }
    const size_t dot = rest.find('.');
    const bool last = dot == std::string_view::npos;
    const std::string component(rest.substr(0, dot));
    if (!last) rest.remove_prefix(dot + 1);
    TSLObject* found = nullptr;
    if (!dictionary) {
      found = FindInDictionaryStack(component, TSLNameVersions::Hash(component));
    } else if (const int32_t index = dictionary->IndexOfName(component); index >= 0) {
      found = dictionary->GetObjAtIndex(index);
    }
    if (last) {
      // Also when the name is missing: "def" learns where it belongs.
      if (found_in) *found_in = dictionary;
      return found;
    }
    // Only a dictionary can hold the next part. found_in is still nullptr here, so the caller
    // learns of no place for the name.
    if (!Is<TSLDictionary>(found)) return nullptr;
    dictionary = static_cast<TSLDictionary*>(found);
  }
}

// Asks the top tokenizer alone; LatestSourceToken goes on to those below.
TSLObject* TSLContextImplementation::CurrentSourceToken() const {
  const TSLTokenizer* top = TopTokenizer();
  return top ? top->SourceToken() : nullptr;
}

TSLObject* TSLContextImplementation::LatestSourceToken() const {
  const TContextStackInterface& tokenizers = ExecutionStack();
  for (int32_t depth = 0; depth < tokenizers.GetCount(); ++depth) {
    if (TSLObject* token = As<TSLTokenizer>(tokenizers.Peek(depth)).SourceToken()) return token;
  }
  return nullptr;
}

void TSLContextImplementation::ClearCurrentToken() {
  if (TSLTokenizer* top = TopTokenizer()) top->ClearToken();
}

}  // namespace tav
