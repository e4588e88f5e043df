/*
 * Carries out the context operations in two layers: methods that work on the context and let
 * failures pass as exceptions, and a table of plain functions that lead a library to the same
 * methods. Each slot goes through Guarded, which turns an exception into a harmless result. During
 * CallThroughSlots the first failure is kept as text in the object, where it switches off the
 * slots that follow, and it is raised when the library has returned. State shared by the slots is
 * thus the failure, the flag for a running call and the text last handed out.
 */
#include "script/native/context_interface_implementation.h"

#include <exception>
#include <utility>

#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "script/values/sl_boolean.h"
#include "script/interpreter/sl_context.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/interpreter/sl_operands.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {

// The slot order is the binary contract with the libraries.
static_assert(sizeof(TContextInterfaceSlots) == 19 * sizeof(void*));
static_assert(offsetof(TContextInterfaceSlots, SetCallState) == 0);
// Slots count from 0: two for the call state and five pushes put PopInteger at 7; four pops and
// four class tests more put Wait at 15.
static_assert(offsetof(TContextInterfaceSlots, PopInteger) == 7 * sizeof(void*));
static_assert(offsetof(TContextInterfaceSlots, Wait) == 15 * sizeof(void*));
static_assert(offsetof(TContextInterfaceSlots, ExecuteWord) == 17 * sizeof(void*));
static_assert(offsetof(TContextInterfaceSlots, PopIdent) == 18 * sizeof(void*));
static_assert(offsetof(TContextInterface, slots) == 0);

}  // namespace

// The length alone decides where the text ends, so zero bytes inside it are kept.
std::string TextOf(const char* data, size_t length) {
  return length ? std::string(data, length) : std::string();
}

TContextInterfaceImplementation::TContextInterfaceImplementation(TSLContext& context)
    : TContextInterface{&kSlots}, context_(context) {}

void TContextInterfaceImplementation::SetCallState(int32_t call_state) {
  context_.SetCallState(call_state);
}

int32_t TContextInterfaceImplementation::GetCallState() const { return context_.GetCallState(); }

void TContextInterfaceImplementation::PushInteger(int64_t value) {
  // The qualifier is needed: inside the class the bare name would find this method, which hides
  // the free function.
  tav::PushInteger(context_, value);
}

void TContextInterfaceImplementation::PushReal(double value) { tav::PushReal(context_, value); }

void TContextInterfaceImplementation::PushString(const std::string& text) {
  tav::PushString(context_, text);
}

void TContextInterfaceImplementation::PushIdent(const std::string& name) {
  PushObject(context_, MakeRef<TSLIdent>(name, true).Get());
}

void TContextInterfaceImplementation::PushBoolean(bool value) {
  tav::PushBoolean(context_, value);
}

int64_t TContextInterfaceImplementation::PopInteger() { return tav::PopInteger(context_); }
double TContextInterfaceImplementation::PopReal() { return tav::PopReal(context_); }
std::string TContextInterfaceImplementation::PopString() { return tav::PopString(context_); }
bool TContextInterfaceImplementation::PopBoolean() { return tav::PopBoolean(context_); }

std::string TContextInterfaceImplementation::PopIdent() {
  // The name is copied before the drop, which may free the ident. When the top is no ident, the
  // typecast fails first and the operand stays.
  std::string name = OperandAs<TSLIdent>(context_, 0).Name();
  DropOperands(context_, 1);
  return name;
}

bool TContextInterfaceImplementation::IsInteger() const {
  return Is<TSLLongint>(context_.OperandStack().Peek(0));
}

bool TContextInterfaceImplementation::IsReal() const {
  return Is<TSLDouble>(context_.OperandStack().Peek(0));
}

bool TContextInterfaceImplementation::IsString() const {
  return Is<TSLString>(context_.OperandStack().Peek(0));
}

bool TContextInterfaceImplementation::IsBoolean() const {
  return Is<TSLBoolean>(context_.OperandStack().Peek(0));
}

void TContextInterfaceImplementation::Wait(const void* waiter, uint32_t timeout_ms) {
  context_.Wait(waiter, timeout_ms);
}

void TContextInterfaceImplementation::Continue(const void* waiter) { context_.Continue(waiter); }

void TContextInterfaceImplementation::ExecuteWord(const std::string& name) {
  context_.ExecuteWord(name);
}

void TContextInterfaceImplementation::CallThroughSlots(const std::function<void()>& call) {
  in_slot_call_ = true;
  // A failure kept from before would make every slot of this call do nothing.
  slot_failure_.reset();
  try {
    call();
  } catch (...) {
    // An exception thrown by the call itself takes precedence over a kept failure. Both fields are
    // reset so that later operations outside a call work again.
    in_slot_call_ = false;
    slot_failure_.reset();
    throw;
  }
  in_slot_call_ = false;
  // The exchange empties the field before the throw; a failure left there would block operations
  // made outside a call until the next CallThroughSlots.
  if (slot_failure_) throw Exception(*std::exchange(slot_failure_, std::nullopt));
}

// Runs one operation for a slot and gives failed when it throws or is skipped. For example,
// PopInteger on a string keeps the error text and gives 0; a PushInteger of that 0 then does
// nothing, so no made-up result reaches the operand stack. The cast requires self to be the base
// of a TContextInterfaceImplementation.
template <class TResult, class TOperation>
TResult TContextInterfaceImplementation::Guarded(TContextInterface* self, TResult failed,
                                                 TOperation operation) {
  auto& implementation = *static_cast<TContextInterfaceImplementation*>(self);
  if (implementation.slot_failure_) return failed;
  std::string failure;
  try {
    return operation(implementation);
  } catch (const std::exception& error) {
    // Copied, since the text behind what() goes away with the exception at the end of the handler.
    failure = error.what();
  } catch (...) {
    failure = "unknown failure";
  }
  // Outside a call nobody would raise a kept failure, so it is logged and later operations stay
  // usable.
  if (implementation.in_slot_call_) {
    implementation.slot_failure_ = failure;
  } else {
    DebugError(failure);
  }
  return failed;
}

TContextText TContextInterfaceImplementation::HandOut(
    TContextInterface* self, std::string (TContextInterfaceImplementation::*pop)()) {
  return Guarded(self, TContextText{"", 0}, [pop](TContextInterfaceImplementation& it) {
    // The member keeps the characters alive after the return; a local string would leave the
    // library with a dangling pointer. A failed pop leaves the member as it was and gives the
    // literal empty text.
    it.handed_out_ = (it.*pop)();
    return TContextText{it.handed_out_.c_str(), it.handed_out_.size()};
  });
}

// clang-format off
const TContextInterfaceSlots TContextInterfaceImplementation::kSlots = {
  [](TContextInterface* self, int32_t call_state) {
    // Guarded has to return a value, so operations without a result give a 0 that is ignored.
    Guarded(self, 0, [=](auto& it) { it.SetCallState(call_state); return 0; });
  },
  [](TContextInterface* self) {
    return Guarded(self, int32_t{0}, [](auto& it) { return it.GetCallState(); });
  },
  [](TContextInterface* self, int64_t value) {
    Guarded(self, 0, [=](auto& it) { it.PushInteger(value); return 0; });
  },
  [](TContextInterface* self, double value) {
    Guarded(self, 0, [=](auto& it) { it.PushReal(value); return 0; });
  },
  [](TContextInterface* self, const char* data, size_t length) {
    // The copy is made inside the guarded operation, so a failed allocation is caught too and does
    // not reach the library.
    Guarded(self, 0, [=](auto& it) { it.PushString(TextOf(data, length)); return 0; });
  },
  [](TContextInterface* self, const char* data, size_t length) {
    Guarded(self, 0, [=](auto& it) { it.PushIdent(TextOf(data, length)); return 0; });
  },
  [](TContextInterface* self, bool value) {
    Guarded(self, 0, [=](auto& it) { it.PushBoolean(value); return 0; });
  },
  [](TContextInterface* self) {
    // The type of the failure value sets the result type. With a plain 0 it would be int, and
    // 4294967301 would typically come back as 5.
    return Guarded(self, int64_t{0}, [](auto& it) { return it.PopInteger(); });
  },
  [](TContextInterface* self) {
    return Guarded(self, 0.0, [](auto& it) { return it.PopReal(); });
  },
  [](TContextInterface* self) { return HandOut(self, &TContextInterfaceImplementation::PopString); },
  [](TContextInterface* self) {
    return Guarded(self, false, [](auto& it) { return it.PopBoolean(); });
  },
  [](TContextInterface* self) {
    return Guarded(self, false, [](auto& it) { return it.IsInteger(); });
  },
  [](TContextInterface* self) {
    return Guarded(self, false, [](auto& it) { return it.IsReal(); });
  },
  [](TContextInterface* self) {
    return Guarded(self, false, [](auto& it) { return it.IsString(); });
  },
  [](TContextInterface* self) {
    return Guarded(self, false, [](auto& it) { return it.IsBoolean(); });
  },
  [](TContextInterface* self, const void* waiter, uint32_t timeout_ms) {
    Guarded(self, 0, [=](auto& it) { it.Wait(waiter, timeout_ms); return 0; });
  },
  [](TContextInterface* self, const void* waiter) {
    Guarded(self, 0, [=](auto& it) { it.Continue(waiter); return 0; });
  },
  [](TContextInterface* self, const char* data, size_t length) {
    Guarded(self, 0, [=](auto& it) { it.ExecuteWord(TextOf(data, length)); return 0; });
  },
  [](TContextInterface* self) { return HandOut(self, &TContextInterfaceImplementation::PopIdent); },
};
// clang-format on

}  // namespace tav
