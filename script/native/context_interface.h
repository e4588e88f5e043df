#pragma once

// What native code may do to a running script: the context interface. It is a fixed binary
// contract shared with script libraries written in C: an object whose first field points at a
// table of nineteen operations, each called with the object as its first argument. The order
// of the table never changes; PopIdent comes last, after ExecuteWord.
//
// Texts cross as pointer and length. A text handed in is copied before the call returns. A
// text handed out (PopString, PopIdent) belongs to the interface and stays valid until the
// next operation called on it.
//
// No operation throws into the calling library. A failure (a Pop of the wrong class, an empty
// operand stack, Wait or Continue in the wrong state) is kept, every later operation of the same
// library call does nothing and gives 0, false or an empty text, and the script sees the failure
// as an exception at the method once the library call has returned. A failure outside a call
// into the library (a Continue from its completion code) goes to the debug log.
#ifdef __cplusplus
#include <cstddef>
#include <cstdint>
namespace tav {
extern "C" {
#else
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#endif

typedef struct TContextInterface TContextInterface;

typedef struct TContextText {
  const char* data;
  size_t length;
} TContextText;

typedef struct TContextInterfaceSlots {
  // The call state of the word being executed; 0 at its first execution.
  void (*SetCallState)(TContextInterface* self, int32_t call_state);
  int32_t (*GetCallState)(TContextInterface* self);
  void (*PushInteger)(TContextInterface* self, int64_t value);
  void (*PushReal)(TContextInterface* self, double value);
  void (*PushString)(TContextInterface* self, const char* data, size_t length);
  // Pushes an executable name.
  void (*PushIdent)(TContextInterface* self, const char* data, size_t length);
  void (*PushBoolean)(TContextInterface* self, bool value);
  int64_t (*PopInteger)(TContextInterface* self);
  // An integer on top is refused.
  double (*PopReal)(TContextInterface* self);
  TContextText (*PopString)(TContextInterface* self);
  bool (*PopBoolean)(TContextInterface* self);
  bool (*IsInteger)(TContextInterface* self);
  bool (*IsReal)(TContextInterface* self);
  bool (*IsString)(TContextInterface* self);
  bool (*IsBoolean)(TContextInterface* self);
  // The script sleeps after the method returns, until Continue or the time-out in ms
  // (0x7FFFFFFF: none). The waiter is the object that will continue it.
  void (*Wait)(TContextInterface* self, const void* waiter, uint32_t timeout_ms);
  void (*Continue)(TContextInterface* self, const void* waiter);
  // Runs the named word right after the method.
  void (*ExecuteWord)(TContextInterface* self, const char* data, size_t length);
  TContextText (*PopIdent)(TContextInterface* self);
} TContextInterfaceSlots;

struct TContextInterface {
  const TContextInterfaceSlots* slots;
};

#ifdef __cplusplus
}  // extern "C"
}  // namespace tav
#endif
