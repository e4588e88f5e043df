/*
 * Records registered classes as type indexes and searches them before adding, so a duplicate
 * raises and leaves the list as it was.
 */
#include "curves/data/ruv_data_type_list.h"

#include <algorithm>

#include "runtime/exception.h"

namespace tav {

TRuvDataTypeList* RuvDataTypeList = nullptr;

void TRuvDataTypeList::Register(std::type_index type) {
  if (std::find(types_.begin(), types_.end(), type) != types_.end()) {
    throw Exception("RuvDataType already registered");
  }
  types_.push_back(type);
}

}  // namespace tav
