#pragma once

#include <string>

namespace tav {

// The numbers as the edition's windows name entries and rows to the user: "1, 4, 7".
template <typename Numbers>
std::string NumberList(const Numbers& numbers) {
  std::string text;
  for (const auto number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

}  // namespace tav
