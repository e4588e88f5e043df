#pragma once

#include <string>

namespace tav {

// The text of the key in the language of the program's windows; empty without the key (or
// before the language table is loaded).
std::string ZebText(const std::string& key);

// A caption of the edition's data files: "KEYWORD:" (any letter case) and a key stand for the
// key's text, or the key itself when that text is empty; any other caption shows as it is.
std::string ResolveZebCaption(const std::string& caption);

}  // namespace tav
