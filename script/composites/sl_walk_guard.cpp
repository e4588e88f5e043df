/*
 * Tracks walks through nested composites with one bit per kind of walk in each composite and one
 * depth count per thread, which all kinds share. The constructor checks and then marks, and the
 * destructor undoes both marks.
 */
#include "script/composites/sl_walk_guard.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_composite.h"

namespace tav {

namespace {
thread_local int walk_depth = 0;

struct TWalkTexts {
  const char* operation;
  const char* refused;  // what cannot be done to a composite that contains itself
};

TWalkTexts TextsOf(TSLWalk walk) {
  switch (walk) {
    case swCopy:
      return {"CopyObject", "copied"};
    case swEqual:
      return {"IsEqual", "compared"};
    case swForEach:
      return {"ForEach", "walked"};
  }
  return {"", ""};
}
}  // namespace

TSLWalkGuard::TSLWalkGuard(const TSLComposite& composite, TSLWalk walk)
    : composite_(composite), walk_(walk) {
  // Both checks come before any mark, because a constructor that throws gets no destructor call to
  // undo it.
  if (composite.walks_ & walk) {
    throw Exception(Format("%s.%s: a composite that contains itself cannot be %s",
                           composite.ClassName(), TextsOf(walk).operation, TextsOf(walk).refused));
  }
  if (walk_depth >= kMaxDepth) {
    throw Exception(Format("%s.%s: composites nested deeper than %d levels", composite.ClassName(),
                           TextsOf(walk).operation, kMaxDepth));
  }
  composite.walks_ |= walk;
  ++walk_depth;
}

bool TSLWalkGuard::Walking(const TSLComposite& composite, TSLWalk walk) {
  return (composite.walks_ & walk) != 0;
}

TSLWalkGuard::~TSLWalkGuard() {
  // Clears only this walk's bit: with copy (1) and compare (2) both under way, 3 becomes 1 when
  // the comparison ends.
  composite_.walks_ &= static_cast<uint8_t>(~walk_);
  --walk_depth;
}

}  // namespace tav
