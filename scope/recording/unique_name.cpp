/*
 * Finds a free name by stripping an old number before counting, so a second "Scope (2)" becomes
 * "Scope (3)" and not "Scope (2) (2)" while "Scope" is taken too.
 */
#include "scope/recording/unique_name.h"

#include <algorithm>

#include "runtime/text/format.h"

namespace tav {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t WithoutTrailingBlanks(const std::string& text, size_t end) {
  while (end > 0 && text[end - 1] == ' ') --end;
  return end;
}
}  // namespace

std::string StripNumberSuffix(const std::string& name) {
  const size_t size = name.size();
  // Only digits between the brackets count as a number: "Scope (12)" gives "Scope", but "Scope ()"
  // and "Scope (a)" stay whole.
  if (size >= 2 && name[size - 1] == ')' && name[size - 2] != '(') {
    size_t at = size - 1;
    while (at > 0 && IsDigit(name[at - 1])) --at;
    if (at > 0 && name[at - 1] == '(') return name.substr(0, WithoutTrailingBlanks(name, at - 1));
  }
  return name.substr(0, WithoutTrailingBlanks(name, size));
}

std::string MakeUniqueName(const std::string& name, const std::vector<std::string>& names) {
  const auto taken = [&names](const std::string& candidate) {
    return std::any_of(names.begin(), names.end(),
                       [&candidate](const std::string& n) { return SameText(n, candidate); });
  };
  const std::string stripped = StripNumberSuffix(name);
  const std::string text = stripped.empty() ? "Untitled" : stripped;
  if (!taken(text)) return text;
  // Ends because names is finite; it starts at 2 since the bare text counts as the first.
  for (int number = 2;; ++number) {
    const std::string candidate = text + " (" + std::to_string(number) + ")";
    if (!taken(candidate)) return candidate;
  }
}

}  // namespace tav
