#include "runtime/objects/ref_obj.h"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "runtime/objects/class_name.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr int32_t kNotCounted = -1;

// Objects whose last reference went while another object was being freed, or while a hold was
// on. Freeing them one after the other, instead of from the destructor that let them go, keeps
// a long chain of nested values from recursing once per link.
struct TFreeQueue {
  bool freeing = false;
  int32_t holds = 0;
  std::vector<TRefObj*> objects;
};
thread_local TFreeQueue free_queue;
}  // namespace

void TRefObj::StartAutoreleased() {
  Retain();
  AutoRelease();
}

TRefObj::TRefObj(TNotCounted) : counter_(kNotCounted) { ++RefObjManager.live_objects_; }

void TRefObj::AbortStillHeld() const {
  std::fprintf(stderr, "%s: Error using reference counting\n", ClassName().c_str());
  std::abort();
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
  TFreeQueue& queue = free_queue;
  if (queue.freeing || queue.holds > 0) {
    if (!queued_) {
      queued_ = true;
      queue.objects.push_back(this);
    }
    return;
  }
  queue.freeing = true;
  const size_t mark = queue.objects.size();
  delete this;
  FreeQueuedAbove(mark);
  queue.freeing = false;
}

void TRefObj::FreeQueuedAbove(size_t mark) {
  std::vector<TRefObj*>& objects = free_queue.objects;
  while (objects.size() > mark) {
    TRefObj* next = objects.back();
    objects.pop_back();
    next->queued_ = false;
    if (next->counter_ == 0) delete next;
  }
}

TFreeHold::TFreeHold() : queue_(free_queue.objects), mark_(queue_.size()) { ++free_queue.holds; }

TFreeHold::~TFreeHold() {
  FreeHeld();
  --free_queue.holds;
}

}  // namespace tav
