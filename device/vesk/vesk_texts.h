#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tav {

// The language texts and the vendor's data that the connection's messages take; the start-up
// installs the program's language table and vendor data here. Until then every text is empty.
struct TVeskTexts {
  // The text of a key of the language table in the program's language, formatted with the
  // arguments when there are any.
  std::function<std::string(const std::string& key, const std::vector<std::string>& arguments)>
      LanguageText;
  // A value of the vendor's data: "ProgramName", "ProgramVersion", "HomePage".
  std::function<std::string(const std::string& key)> VendorText;
};

extern TVeskTexts VeskTexts;

}  // namespace tav
