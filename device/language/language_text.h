#pragma once

#include <string>
#include <vector>

#include "runtime/text/format_arguments.h"

namespace tav {

// The key's text in the program's language table (LanguageManager): in the language chosen,
// else in English, else empty, as the table gives it; empty also while there is no table.
// LanguageText is in the language of the device services' texts (ProgramLanguages.Language),
// InfoSysText in that of the information texts and the program's windows (InfoSysLanguage).
std::string LanguageText(const std::string& key);
std::string InfoSysText(const std::string& key);
// The same, formatted with the arguments; raises for a text that does not fit them.
std::string FormattedLanguageText(const std::string& key,
                                  const std::vector<TFormatArgument>& arguments);
std::string FormattedInfoSysText(const std::string& key,
                                 const std::vector<TFormatArgument>& arguments);

}  // namespace tav
