#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/language/language_obj.h"
#include "runtime/text/format_arguments.h"

namespace tav {

// The texts of the user interface by key and language, from the language table
// "LanguageDef\LanguageDef.csv": 8-bit text, fields separated by ";" without quoting; line 1
// "FILETYPE;LANGUAGEDEFFILE", line 2 "FORMATVERSION;1", line 3 the column heads, of which each
// that contains "LANGUAGE:" names a language by what follows its first nine characters (up to
// the first empty head), then one line per key: the key, a comment and its texts in the order of
// the languages. In a text "\c" stands for ",", "<BR>" for a line break (CR) and "<PRGNAME>" for
// the vendor's program name (those two in any letter case). Keys and languages compare without
// regard to case; of keys that repeat, the first counts. "English" stands in for a language
// without a text. GUI thread only.
class TLanguageManager {
 public:
  static constexpr const char* kFallbackLanguage = "English";

  // Adds the keys of the table file (a program path). A failure ends the load and shows the
  // error's text, ": " and the file's name in a message box; the keys read before it stay.
  void LoadFromFile(const std::string& file_name);
  // The same for the table's bytes; source_name names them in the message.
  void LoadFromText(const std::string& text, const std::string& source_name);
  void AddObject(std::unique_ptr<TLanguageObj> object);

  int GetCount() const { return static_cast<int>(objects_.size()); }
  const TLanguageObj& GetObject(int index) const { return *objects_.at(index); }
  const TLanguageObj* Find(const std::string& key) const;  // nullptr for a key not there

  // The key's text in the language, else its "English" text, else empty.
  std::string GetText(const std::string& key, const std::string& language) const;
  // The key's text in the language formatted with the arguments (FormatWithArguments); when
  // that comes out empty, the "English" text formatted. A text whose placeholders do not fit the
  // arguments raises "TLanguageManager.GetFormattedText: the text of key '<key>' does not fit
  // its arguments: " and the formatting error.
  std::string GetFormattedText(const std::string& key, const std::vector<TFormatArgument>& arguments,
                               const std::string& language) const;

 private:
  void ReadTable(const std::string& text);

  std::vector<std::unique_ptr<TLanguageObj>> objects_;  // in file order
  std::unordered_map<std::string, const TLanguageObj*> first_of_key_;  // by the key in lower case
};

// The program's language table, nullptr until the start-up creates it.
extern TLanguageManager* LanguageManager;

}  // namespace tav
