#pragma once

#include <string>

namespace tav {

// The languages in which the program shows its texts, which the start-up takes from the view
// settings and the user changes: Language for the texts of the device services and the edition
// ("English" unless chosen), InfoSysLanguage for the information texts and the windows of the
// program (empty until chosen). GUI thread only.
struct TProgramLanguages {
  std::string Language = "English";
  std::string InfoSysLanguage;
};

extern TProgramLanguages ProgramLanguages;

}  // namespace tav
