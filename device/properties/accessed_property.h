#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "device/properties/property_item.h"

namespace tav {

// A property whose value of type T the owning object's accessors write and read. One pair of
// accessors can serve all properties of a class: each property hands them its access index.
template <class T>
class TAccessedProperty : public TPropertyItem {
 public:
  using TWriter =
      std::function<void(TPropertyObject& object, int32_t access_index, const T& value)>;
  using TReader = std::function<T(TPropertyObject& object, int32_t access_index)>;

  using TPropertyItem::TPropertyItem;

  // Either accessor may be empty.
  void SetAccessors(int32_t access_index, TWriter writer, TReader reader) {
    access_index_ = access_index;
    writer_ = std::move(writer);
    reader_ = std::move(reader);
  }
  int32_t AccessIndex() const { return access_index_; }

  // Without a writer the access error; a text that is no value of T raises its reader's error.
  void SetValue(TPropertyObject& object, const std::string& text) override {
    if (!writer_) RaiseNoWriter();
    writer_(object, access_index_, FromText(text));
  }
  // Without a reader the access error.
  std::string GetValue(TPropertyObject& object) const override {
    if (!reader_) RaiseNoReader();
    return ToText(reader_(object, access_index_));
  }
  bool IsReadOnly() const override { return !writer_; }

 protected:
  virtual T FromText(const std::string& text) const = 0;
  virtual std::string ToText(const T& value) const = 0;

 private:
  int32_t access_index_ = 0;
  TWriter writer_;
  TReader reader_;
};

}  // namespace tav
