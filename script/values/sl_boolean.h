/*
 * A script value holding one bool under the kind skBoolean, with typed access for callers that
 * know the class and the TSLObject operations for those that hold only a base pointer.
 */
#pragma once

#include <string>

#include "script/values/sl_object.h"

namespace tav {

class TSLBoolean final : public TSLObject {
 public:
  explicit TSLBoolean(bool value = false) : TSLObject(skBoolean), value_(value) {}

  bool Value() const { return value_; }
  void SetValue(bool value) { value_ = value; }
  std::string GetAsString() const { return value_ ? "true" : "false"; }
  TRef<TSLBoolean> Copy() const;

  void Encode(TEncoderInterface& encoder) const override;
  void AssignObject(const TSLObject* source) override;
  TRef<TSLObject> CopyObject() const override;
  bool IsEqual(const TSLObject* other) const override;

 private:
  bool value_;
};

}  // namespace tav
