#pragma once

#include <string>
#include <vector>

#include "data/variables/dir_item.h"
#include "data/variables/variable_service.h"

namespace tav::test {

// The captions of the service's sections, in order.
inline std::vector<std::string> SectionCaptions(const TVariableService& service) {
  std::vector<std::string> captions;
  for (int32_t i = 0; i < service.GetDirCount(); ++i) {
    captions.push_back(service.GetDirItem(i).Caption());
  }
  return captions;
}

// The names of the section's variables, in order.
inline std::vector<std::string> VariableNames(const TDirItem& section) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < section.GetVarCount(); ++i) names.push_back(section.GetVarName(i));
  return names;
}

}  // namespace tav::test
