#pragma once

#include <cstdint>
#include <string>

#include "script/values/sl_object.h"

namespace tav {

// A number of the script: conversions to and from the other scalar forms.
class TSLNumber : public TSLObject {
 public:
  virtual int64_t GetAsInteger() const = 0;
  virtual void SetAsInteger(int64_t value) = 0;
  virtual double GetAsReal() const = 0;
  virtual void SetAsReal(double value) = 0;
  virtual std::string GetAsString() const = 0;
  virtual void SetAsString(const std::string& text) = 0;
  virtual bool GetAsBoolean() const = 0;
  virtual void SetAsBoolean(bool value) = 0;

 protected:
  explicit TSLNumber(TSLKind kind) : TSLObject(kind) {}
};

}  // namespace tav
