// A script class library as a user writes one, in C, against the program's binary contract. It
// calls the context interface only through its slot table. Built in variants that each lack a
// part: WITHOUT_CLASSES names no class, WITHOUT_GET_CLASS_NAME and WITHOUT_DESTROY_OBJECT lack
// that function.
//
// Classes: "Accumulator" (index 0), "Device" (1), "Echo" (2).
// Accumulator, made from a start value (integer): "Add" (integer or real), "Total" (-> real),
// "Count" (-> integer), "Describe" (label, verbose -> text), "Positive" (-> boolean), "Call"
// (name: runs that word), "Fail" (raises "accumulator refused"), "Later" (waits until
// SampleComplete, then gives the total). Echo: "Echo" (text -> the same text).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "scripting/script_class_library.h"

typedef struct Accumulator {
  double total;
  int64_t count;
} Accumulator;

static int live_objects;
static TContextInterface* pending_context;
static Accumulator* pending_accumulator;

static void SetName(TContextText* name, const char* text) {
  name->data = text;
  name->length = strlen(text);
}

static void PushText(TContextInterface* context, const char* text) {
  context->slots->PushString(context, text, strlen(text));
}

#ifndef WITHOUT_GET_CLASS_NAME
void GetClassName(int32_t index, TContextText* name) {
  static const char* const names[] = {"Accumulator", "Device", "Echo", ""};
#ifdef WITHOUT_CLASSES
  index = 3;
#endif
  SetName(name, names[index < 3 ? index : 3]);
}
#endif

void* CreateObject(int32_t class_index, TContextInterface* context) {
  ++live_objects;
  Accumulator* object = calloc(1, sizeof(Accumulator));
  if (class_index == 0) object->total = (double)context->slots->PopInteger(context);
  return object;
}

#ifndef WITHOUT_DESTROY_OBJECT
void DestroyObject(int32_t class_index, void* object) {
  (void)class_index;
  if (object == pending_accumulator) pending_accumulator = NULL;
  --live_objects;
  free(object);
}
#endif

static void ExecuteAccumulatorMethod(Accumulator* object, int32_t method_index,
                                     TContextInterface* context) {
  const TContextInterfaceSlots* slots = context->slots;
  char text[200];
  switch (method_index) {
    case 0:
      object->total += slots->IsInteger(context) ? (double)slots->PopInteger(context)
                                                 : slots->PopReal(context);
      ++object->count;
      break;
    case 1:
      slots->PushReal(context, object->total);
      break;
    case 2:
      slots->PushInteger(context, object->count);
      break;
    case 3: {
      const bool verbose = slots->PopBoolean(context);
      const TContextText label = slots->PopString(context);
      if (verbose) {
        snprintf(text, sizeof text, "%.*s=%g (%lld)", (int)label.length, label.data,
                 object->total, (long long)object->count);
      } else {
        snprintf(text, sizeof text, "%.*s", (int)label.length, label.data);
      }
      PushText(context, text);
      break;
    }
    case 4:
      slots->PushBoolean(context, object->total > 0);
      break;
    case 5: {
      const TContextText word = slots->PopIdent(context);
      slots->PushIdent(context, word.data, word.length);
      slots->ExecuteWord(context, "exec", 4);
      break;
    }
    case 6:
      PushText(context, "accumulator refused");
      slots->ExecuteWord(context, "raisese", 7);
      break;
    case 7:
      if (slots->GetCallState(context) == 0) {
        pending_context = context;
        pending_accumulator = object;
        slots->SetCallState(context, 1);
        slots->Wait(context, object, 0x7FFFFFFF);
      } else {
        slots->SetCallState(context, 0);
        slots->PushReal(context, object->total);
      }
      break;
  }
}

void ExecuteMethod(int32_t class_index, void* object, int32_t method_index,
                   TContextInterface* context) {
  if (class_index == 0) {
    ExecuteAccumulatorMethod(object, method_index, context);
  } else {
    const TContextText text = context->slots->PopString(context);
    context->slots->PushString(context, text.data, text.length);
  }
}

void GetMethodName(int32_t class_index, int32_t method_index, TContextText* name) {
  static const char* const accumulator[] = {"Add",      "Total", "Count", "Describe",
                                            "Positive", "Call",  "Fail",  "Later"};
  if (class_index == 0 && method_index < 8) {
    SetName(name, accumulator[method_index]);
  } else {
    SetName(name, class_index != 0 && method_index == 0 ? "Echo" : "");
  }
}

// For the tests: the number of objects alive, and the completion of a waiting "Later", which
// adds to the total and continues the script.
int SampleLiveObjects(void) { return live_objects; }

void SampleComplete(int64_t amount) {
  if (pending_accumulator) pending_accumulator->total += (double)amount;
  pending_context->slots->Continue(pending_context, pending_accumulator);
}
