#pragma once

#include <string>
#include <vector>

namespace tav {

// The name without trailing blanks and without a number suffix " (n)".
std::string StripNumberSuffix(const std::string& name);
// A name that none of names has in any letter case: the name without its number suffix
// ("Untitled" when nothing else is left), and when that is taken the first of " (2)", " (3)" ...
// after it.
std::string MakeUniqueName(const std::string& name, const std::vector<std::string>& names);

}  // namespace tav
