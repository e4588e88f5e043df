#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/objects/ref_obj_manager.h"

namespace tav {

// Base of every reference-counted object. The counter is 0 for an object nobody holds yet, n for
// n holders; an autoreleased object counts the pool as one holder until the pool is emptied.
// Objects are used on one thread (the GUI thread); nothing here is locked.
//
// C++ holders keep their reference in a TRef. An object is freed by the Release that brings its
// counter to 0, or by Free while nobody holds it; it is never deleted directly.
class TRefObj {
 public:
  TRefObj(const TRefObj&) = delete;
  TRefObj& operator=(const TRefObj&) = delete;

  void Retain() {
    if (counter_ < 0) RefuseNotCounted("Retain");
    ++counter_;
    ++RefObjManager.references_;
  }
  void Release() {
    if (counter_ <= 0) RefuseRelease();
    --RefObjManager.references_;
    if (--counter_ == 0) FreeObject();
  }
  void AutoRelease();
  // Frees an object that nobody holds; one that is held raises "Error using reference counting".
  void Free();

  int32_t RefCount() const { return counter_; }
  std::string ClassName() const;

 protected:
  // The counter starts at 0; with auto_release the object starts held once by the pool. Inline,
  // as are the destructors: values are made and dropped at every pass of a loop.
  explicit TRefObj(bool auto_release = false) {
    ++RefObjManager.live_objects_;
    if (auto_release) StartAutoreleased();
  }
  // An object outside reference counting: Retain, Release and AutoRelease refuse it.
  struct TNotCounted {};
  explicit TRefObj(TNotCounted);
  virtual ~TRefObj() {
    if (counter_ > 0) AbortStillHeld();
    --RefObjManager.live_objects_;
  }

 private:
  friend class TFreeHold;

  void StartAutoreleased();
  // Holders still point here; carrying on would leave them with a freed object.
  [[noreturn]] void AbortStillHeld() const;
  [[noreturn]] void RefuseNotCounted(const char* operation) const;
  [[noreturn]] void RefuseRelease() const;
  void FreeObject();
  // Frees the objects queued since the queue had mark entries, and those their destructors let
  // go; one retained again since it was queued lives on.
  static void FreeQueuedAbove(size_t mark);

  int32_t counter_ = 0;
  bool queued_ = false;  // waits in the queue of objects to free
};

// While a hold lives, objects whose last reference goes on this thread are kept until the hold
// frees them, at FreeHeld or at its end: code that walks objects through plain pointers (the
// interpreter with the tokens of a running block) keeps them valid between two such points,
// whatever the code it runs lets go meanwhile. Holds nest.
class TFreeHold {
 public:
  TFreeHold();
  ~TFreeHold();
  TFreeHold(const TFreeHold&) = delete;
  TFreeHold& operator=(const TFreeHold&) = delete;

  // Frees what was let go since the hold began or was last freed.
  void FreeHeld() {
    if (queue_.size() > mark_) TRefObj::FreeQueuedAbove(mark_);
  }

 private:
  const std::vector<TRefObj*>& queue_;  // this thread's
  size_t mark_;
};

// One counted reference to a TRefObj (or none): retains what it takes, releases what it drops.
// Assigning retains the new object before releasing the old one, so storing an object over
// itself is safe.
template <class T>
class TRef {
 public:
  TRef() noexcept = default;
  TRef(std::nullptr_t) noexcept {}     // NOLINT: none converts implicitly
  TRef(T* object) : object_(object) {  // NOLINT: a raw object converts implicitly
    if (object_) object_->Retain();
  }
  TRef(const TRef& other) : TRef(other.object_) {}
  TRef(TRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> TRef(const TRef<U>& other)
      : TRef(other.Get()) {}  // NOLINT
  template <class U>
  requires std::is_convertible_v<U*, T*> TRef(TRef<U>&& other)
  noexcept : object_(other.Detach()) {}  // NOLINT
  ~TRef() {
    if (object_) object_->Release();
  }
  TRef& operator=(TRef other) noexcept {
    swap(*this, other);
    return *this;
  }
  // Exchanges the objects of two references, their counts untouched. Found unqualified (as
  // `using std::swap; swap(a, b)` and the standard algorithms call it), it spares the moves and
  // null tests of std::swap.
  friend void swap(TRef& a, TRef& b) noexcept { std::swap(a.object_, b.object_); }

  T* Get() const noexcept { return object_; }
  T* operator->() const noexcept { return object_; }
  T& operator*() const noexcept { return *object_; }
  explicit operator bool() const noexcept { return object_ != nullptr; }
  // Gives the reference up without releasing it; the caller now owns it.
  T* Detach() noexcept { return std::exchange(object_, nullptr); }

 private:
  T* object_ = nullptr;
};

// Creates an object held by the returned reference (counter 1).
template <class T, class... Args>
TRef<T> MakeRef(Args&&... args) {
  return TRef<T>(new T(std::forward<Args>(args)...));
}

}  // namespace tav
