#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TSLObject;

// What values call to write themselves as script text. The text encoder implements it; a
// composite hands itself to EncodeObject, which writes it whole or as a back reference.
class TEncoderInterface {
 public:
  virtual ~TEncoderInterface() = default;
  virtual void EncodeInteger(int64_t value) = 0;
  virtual void EncodeReal(double value) = 0;
  virtual void EncodeString(const std::string& text) = 0;
  virtual void EncodeBoolean(bool value) = 0;
  virtual void EncodeIdent(const std::string& name, bool executable) = 0;
  virtual void EncodeObject(const TSLObject* object) = 0;  // nullptr: the absent value
  // A composite that its writer gives part by part, from data of its own, instead of as an
  // object: written as a composite of that type letter would be, and counted among the run's
  // composites, so that the back references after it keep their numbers. Each Begin has its End.
  virtual void BeginComposite(char type) = 0;
  virtual void EndComposite() = 0;
};

}  // namespace tav
