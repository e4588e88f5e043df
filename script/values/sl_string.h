#pragma once

#include <string>

#include "script/values/sl_object.h"

namespace tav {

// An 8-bit text of any length.
class TSLString final : public TSLObject {
 public:
  explicit TSLString(std::string value = {}) : TSLObject(skString), value_(std::move(value)) {}

  const std::string& Value() const { return value_; }
  void SetValue(std::string value) { value_ = std::move(value); }
  TRef<TSLString> Copy() const;

  void Encode(TEncoderInterface& encoder) const override;
  void AssignObject(const TSLObject* source) override;
  TRef<TSLObject> CopyObject() const override;
  bool IsEqual(const TSLObject* other) const override;  // the same text, case counting

 private:
  std::string value_;
};

}  // namespace tav
