#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/objects/name_index.h"

namespace tav {

// Objects in the order they were added, found by name without regard to case; of names that
// repeat, the first is found.
template <class T>
class TWizNameList {
 public:
  void Add(const std::string& name, std::unique_ptr<T> object) {
    if (names_.IndexOf(name) < 0) names_.Add(name, object.get());
    objects_.push_back(std::move(object));
  }
  T* Find(const std::string& name) const {
    const int32_t index = names_.IndexOf(name);
    return index < 0 ? nullptr : names_.Value(index);
  }
  int32_t Count() const { return static_cast<int32_t>(objects_.size()); }
  T& At(int32_t index) const { return *objects_.at(index); }

 private:
  std::vector<std::unique_ptr<T>> objects_;
  TNameIndex<T*> names_;
};

}  // namespace tav
