#pragma once

#include <concepts>
#include <typeindex>
#include <vector>

#include "curves/data/ruv_data_object.h"

namespace tav {

// The classes of storable data objects, each registered once at start.
class TRuvDataTypeList {
 public:
  // A class registered already raises "RuvDataType already registered".
  template <std::derived_from<TRuvDataObject> T>
  void RegisterDataType() {
    Register(typeid(T));
  }

 private:
  void Register(std::type_index type);

  std::vector<std::type_index> types_;
};

// The program's list, nullptr until the start-up creates it.
extern TRuvDataTypeList* RuvDataTypeList;

}  // namespace tav
