#include "runtime/ref_obj.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "runtime/class_name.h"
#include "runtime/exception.h"
#include "runtime/format.h"

namespace tav {

namespace {
constexpr int32_t kNotCounted = -1;

// Objects whose last reference went while another object was being freed. They are freed one
// after the other by the outermost free, so that a long chain of nested values does not
// recurse once per link.
struct TPendingFrees {
  bool freeing = false;
  std::vector<TRefObj*> objects;
};
thread_local TPendingFrees pending_frees;
}  // namespace

TRefObj::TRefObj(bool auto_release) {
  ++RefObjManager.live_objects_;
  if (auto_release) {
    Retain();
    AutoRelease();
  }
}

TRefObj::TRefObj(TNotCounted) : counter_(kNotCounted) { ++RefObjManager.live_objects_; }

TRefObj::~TRefObj() {
  if (counter_ > 0) {
    // Holders still point here; carrying on would leave them with a freed object.
    std::fprintf(stderr, "%s: Error using reference counting\n", ClassName().c_str());
    std::abort();
  }
  --RefObjManager.live_objects_;
}

void TRefObj::AutoRelease() {
  if (counter_ < 0) RefuseNotCounted("Release");
  if (counter_ == 0)
    throw Exception(Format("%s.AutoRelease: reference counter is zero", ClassName()));
  RefObjManager.AddToPool(this);
}

void TRefObj::Free() {
  if (counter_ > 0) throw Exception("Error using reference counting");
  FreeObject();
}

std::string TRefObj::ClassName() const { return ClassNameOf(typeid(*this)); }

void TRefObj::RefuseNotCounted(const char* operation) const {
  throw Exception(
      Format("%s.%s: Object not created with 'CreateRefObj' constructor", ClassName(), operation));
}

void TRefObj::RefuseRelease() const {
  if (counter_ < 0) RefuseNotCounted("Release");
  throw Exception(Format("%s.Release: reference counter is zero", ClassName()));
}

void TRefObj::FreeObject() {
  TPendingFrees& pending = pending_frees;
  if (pending.freeing) {
    pending.objects.push_back(this);
    return;
  }
  pending.freeing = true;
  delete this;
  while (!pending.objects.empty()) {
    TRefObj* next = pending.objects.back();
    pending.objects.pop_back();
    delete next;
  }
  pending.freeing = false;
}

}  // namespace tav
