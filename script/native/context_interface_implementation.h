#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <functional>

#include "script/native/context_interface.h"

namespace tav {

class TSLContext;

// A text handed in through the slots, copied; an empty text may come without data.
std::string TextOf(const char* data, size_t length);
inline std::string TextOf(const TContextText& text) { return TextOf(text.data, text.length); }

// The context interface of one context, which owns it. Native code of the program calls the
// operations below, which raise their failures; script libraries call the same operations
// through the slot table of the binary contract, inside CallThroughSlots.
class TContextInterfaceImplementation final : public TContextInterface {
 public:
  explicit TContextInterfaceImplementation(TSLContext& context);
  TContextInterfaceImplementation(const TContextInterfaceImplementation&) = delete;
  TContextInterfaceImplementation& operator=(const TContextInterfaceImplementation&) = delete;

  TSLContext& Context() const { return context_; }

  void SetCallState(int32_t call_state);
  int32_t GetCallState() const;
  void PushInteger(int64_t value);
  void PushReal(double value);
  void PushString(const std::string& text);
  // Pushes the name, executable.
  void PushIdent(const std::string& name);
  void PushBoolean(bool value);
  // Each Pop refuses a top of another class with "Invalid class typecast" and leaves it there.
  int64_t PopInteger();
  double PopReal();  // an integer is refused
  std::string PopString();
  bool PopBoolean();
  bool IsInteger() const;
  bool IsReal() const;
  bool IsString() const;
  bool IsBoolean() const;
  void Wait(const void* waiter, uint32_t timeout_ms);
  void Continue(const void* waiter);
  // Runs the named word right after the word now executing.
  void ExecuteWord(const std::string& name);
  std::string PopIdent();

  // Runs a call into a script library that reaches this interface through its slots, and then
  // raises the first failure that an operation met in it.
  void CallThroughSlots(const std::function<void()>& call);

 private:
  template <class TResult, class TOperation>
  static TResult Guarded(TContextInterface* self, TResult failed, TOperation operation);
  static TContextText HandOut(TContextInterface* self,
                              std::string (TContextInterfaceImplementation::*pop)());
  static const TContextInterfaceSlots kSlots;

  TSLContext& context_;
  bool in_slot_call_ = false;
  std::optional<std::string> slot_failure_;
  std::string handed_out_;  // the text the last Pop through the slots gave
};

}  // namespace tav
