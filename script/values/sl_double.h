/*
 * Holds a script number as a double and derives its integer, text and boolean forms from value_ at
 * each call. Setting any of those forms converts it to a double first, so the form it came in is
 * not remembered.
 */
#pragma once

#include <cmath>
#include <string>

#include "runtime/objects/recycled_memory.h"
#include "script/values/sl_number.h"

namespace tav {

// A 64-bit IEEE real.
class TSLDouble final : public TSLNumber {
 public:
  explicit TSLDouble(double value = 0) : TSLNumber(skDouble), value_(value) {}

  double Value() const { return value_; }
  void SetValue(double value) { value_ = value; }

  int64_t GetAsInteger() const override;  // toward zero
  void SetAsInteger(int64_t value) override { SetAsReal(static_cast<double>(value)); }
  double GetAsReal() const override { return value_; }
  void SetAsReal(double value) override { value_ = value; }
  std::string GetAsString() const override;
  void SetAsString(const std::string& text) override;
  // NaN differs from 0, so without the second test it would count as true.
  bool GetAsBoolean() const override { return value_ != 0 && !std::isnan(value_); }
  void SetAsBoolean(bool value) override { value_ = value ? 1.0 : 0.0; }

  void Encode(TEncoderInterface& encoder) const override;
  void AssignObject(const TSLObject* source) override;
  TRef<TSLObject> CopyObject() const override;
  // Decided in reals: 3.7 does not equal 3, 3.0 does.
  bool IsEqual(const TSLObject* other) const override;

  // Loops make and drop numbers at every pass.
  static void* operator new(size_t size) {
    return TRecycledMemory<sizeof(TSLDouble)>::Allocate(size);
  }
  static void operator delete(void* memory, size_t size) {
    // The destructor is virtual, so deleting through a base pointer also ends up here, with the
    // size that Allocate was given.
    TRecycledMemory<sizeof(TSLDouble)>::Free(memory, size);
  }

 private:
  double value_;
};

}  // namespace tav
