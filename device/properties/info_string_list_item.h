#pragma once

#include <string>

namespace tav {

// One information (help) text of an object in one language.
struct TInfoStringListItem {
  std::string Language;
  std::string Text;
};

}  // namespace tav
