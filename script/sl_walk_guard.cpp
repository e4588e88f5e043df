/*
 * Stops recursive walks over composites from running forever or too deep. A guard marks its
 * composite and counts one level while it lives, and its destructor takes both back.
 */
#include "script/sl_walk_guard.h"

#include "runtime/exception.h"
#include "runtime/format.h"
#include "script/sl_composite.h"

namespace tav {

namespace {
// Shared by all kinds of walk on a thread, so a comparison begun inside a copy adds to the same
// depth.
thread_local int walk_depth = 0;

const char* OperationOf(TSLWalk walk) {
  switch (walk) {
    case swCopy: return "CopyObject";
    case swEqual: return "IsEqual";
    case swForEach: return "ForEach";
  }
  return "";
}

const char* RefusalOf(TSLWalk walk) {
  switch (walk) {
    case swCopy: return "copied";
    case swEqual: return "compared";
    case swForEach: return "walked";
  }
  return "";
}
}  // namespace

TSLWalkGuard::TSLWalkGuard(const TSLComposite& composite, TSLWalk walk) : composite_(composite), walk_(walk) {
  // Both checks come before any change, because a constructor that throws gets no destructor call
  // to undo it.
  if (composite.walks_ & walk) {
    throw Exception(Format("%s.%s: a composite that contains itself cannot be %s", composite.ClassName(),
                           OperationOf(walk), RefusalOf(walk)));
  }
  if (walk_depth >= kMaxDepth) {
    throw Exception(Format("%s.%s: composites nested deeper than %d levels", composite.ClassName(),
                           OperationOf(walk), kMaxDepth));
  }
  composite.walks_ |= walk;
  ++walk_depth;
}

TSLWalkGuard::~TSLWalkGuard() {
  composite_.walks_ &= static_cast<uint8_t>(~walk_);
  --walk_depth;
}

}  // namespace tav
