/*
 * Joins the global table to the two languages chosen globally: the public functions pick the
 * language, and two helpers ask the table or give an empty text while there is none. Table and
 * language are read at each call, so a change of language affects the next text asked for, but not
 * the strings already handed out.
 */
#include "device/language/language_text.h"

#include "device/language/language_manager.h"
#include "device/language/program_languages.h"

namespace tav {

namespace {

std::string Text(const std::string& key, const std::string& language) {
  return LanguageManager ? LanguageManager->GetText(key, language) : "";
}

std::string Formatted(const std::string& key, const std::vector<TFormatArgument>& arguments,
                      const std::string& language) {
  return LanguageManager ? LanguageManager->GetFormattedText(key, arguments, language) : "";
}

}  // namespace

std::string LanguageText(const std::string& key) { return Text(key, ProgramLanguages.Language); }

std::string InfoSysText(const std::string& key) {
  return Text(key, ProgramLanguages.InfoSysLanguage);
}

std::string FormattedLanguageText(const std::string& key,
                                  const std::vector<TFormatArgument>& arguments) {
  return Formatted(key, arguments, ProgramLanguages.Language);
}

std::string FormattedInfoSysText(const std::string& key,
                                 const std::vector<TFormatArgument>& arguments) {
  return Formatted(key, arguments, ProgramLanguages.InfoSysLanguage);
}

}  // namespace tav
