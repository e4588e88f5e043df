#pragma once

#include <cstdint>
#include <string>

#include "runtime/objects/recycled_memory.h"
#include "script/values/sl_number.h"

namespace tav {

// A 64-bit signed integer.
class TSLLongint final : public TSLNumber {
 public:
  explicit TSLLongint(int64_t value = 0) : TSLNumber(skLongint), value_(value) {}

  int64_t Value() const { return value_; }
  void SetValue(int64_t value) { value_ = value; }
  TRef<TSLLongint> Copy() const;

  int64_t GetAsInteger() const override { return value_; }
  void SetAsInteger(int64_t value) override { value_ = value; }
  double GetAsReal() const override { return static_cast<double>(value_); }
  void SetAsReal(double value) override;  // halves to the even neighbour
  std::string GetAsString() const override;
  void SetAsString(const std::string& text) override;
  bool GetAsBoolean() const override { return value_ != 0; }
  void SetAsBoolean(bool value) override { value_ = value ? -1 : 0; }

  void Encode(TEncoderInterface& encoder) const override;
  void AssignObject(const TSLObject* source) override;
  TRef<TSLObject> CopyObject() const override;
  // Decided in integers: a real is truncated first, so 3 equals 3.7.
  bool IsEqual(const TSLObject* other) const override;

  // Loops make and drop numbers at every pass.
  static void* operator new(size_t size) {
    return TRecycledMemory<sizeof(TSLLongint)>::Allocate(size);
  }
  static void operator delete(void* memory, size_t size) {
    TRecycledMemory<sizeof(TSLLongint)>::Free(memory, size);
  }

 private:
  int64_t value_;
};

}  // namespace tav
