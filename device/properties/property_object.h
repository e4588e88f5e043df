#pragma once

namespace tav {

// An object that a property list describes: the property items read and write its values
// through accessors that take it back as their own class.
class TPropertyObject {
 public:
  virtual ~TPropertyObject() = default;
};

}  // namespace tav
