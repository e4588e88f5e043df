/*
 * Parses a semicolon-separated table into one object per key and answers text lookups from these
 * objects. Both loaders end in ReadTable, which checks two header lines, takes the languages from
 * the third and makes an object of each later line; an exception on the way becomes a message box.
 * The objects are owned by a vector, while a map from lower-case key to object serves the lookups,
 * so an object must come in through AddObject to be found.
 */
#include "device/language/language_manager.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "device/language/vendor_data.h"
#include "runtime/exception.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text_lines.h"
#include "script/paths/program_path.h"

namespace tav {

TLanguageManager* LanguageManager = nullptr;

namespace {

std::string LowerCase(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// The fields between semicolons; a semicolon at the end opens no field.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  for (size_t start = 0; start < line.size();) {
    // Without a further semicolon find gives npos, which min turns into the line's end; start then
    // lands behind the end and stops the loop. "a;;b" gives "a", "" and "b", an empty line gives
    // no field at all.
    const size_t end = std::min(line.find(';', start), line.size());
    fields.emplace_back(line, start, end - start);
    start = end + 1;
  }
  return fields;
}

// A field beyond the end of a short line reads as empty, so a line may hold fewer texts than there
// are languages.
std::string FieldAt(const std::vector<std::string>& fields, size_t index) {
  return index < fields.size() ? fields[index] : std::string();
}

// Every occurrence of pattern, in any letter case, replaced.
std::string ReplaceText(const std::string& text, const std::string& pattern,
                        const std::string& replacement) {
  // Positions found in the lower-case copy are used in the original text. That works because
  // LowerCase changes single bytes and keeps the length.
  const std::string lower_text = LowerCase(text);
  const std::string lower_pattern = LowerCase(pattern);
  std::string result;
  size_t start = 0;
  // The search goes on behind each occurrence in the source, so a replacement is not searched
  // itself. The pattern must not be empty, or start would not advance.
  for (size_t found; (found = lower_text.find(lower_pattern, start)) != std::string::npos;
       start = found + pattern.size()) {
    result.append(text, start, found - start).append(replacement);
  }
  return result.append(text, start);
}

std::string Unescape(const std::string& field, const std::string& program_name) {
  if (field.empty()) return field;
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    // Only the pair "\c" is special: a backslash before another character, or at the end of the
    // field, is kept.
    if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == 'c') {
      text += ',';
      ++i;
    } else {
      text += field[i];
    }
  }
  if (text.find('<') == std::string::npos) return text;  // most texts hold no tag
  // The program name goes in last, so a "<BR>" inside the name would stay as it is.
  return ReplaceText(ReplaceText(text, "<BR>", "\r"), "<PRGNAME>", program_name);
}

[[noreturn]] void RaiseWrongFormat() { throw Exception("Wrong File Format"); }

}  // namespace

void TLanguageManager::LoadFromFile(const std::string& file_name) {
  std::ifstream file(LinuxPath(file_name), std::ios::binary);
  if (!file) {
    PostShowMessage("File not found: " + file_name);
    return;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  LoadFromText(bytes.str(), file_name);
}

void TLanguageManager::LoadFromText(const std::string& text, const std::string& source_name) {
  try {
    ReadTable(text);
  } catch (const std::exception& e) {
    PostShowMessage(std::string(e.what()) + ": " + source_name);
  }
}

void TLanguageManager::ReadTable(const std::string& text) {
  // The name is built into the texts while they are read, so the vendor data must be loaded before
  // the table; without it "<PRGNAME>" becomes empty.
  const std::string program_name = VendorData ? VendorData->GetProductInfo("ProgramName") : "";
  std::vector<std::string> languages;
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t number = 1; number <= lines.size(); ++number) {
    const std::vector<std::string> fields = Fields(lines[number - 1]);
    if (number == 1) {
      if (!SameText(FieldAt(fields, 0), "FILETYPE") ||
          !SameText(FieldAt(fields, 1), "LANGUAGEDEFFILE")) {
        RaiseWrongFormat();
      }
    } else if (number == 2) {
      if (!SameText(FieldAt(fields, 0), "FORMATVERSION")) RaiseWrongFormat();
      if (StrToInt(FieldAt(fields, 1)) != 1) throw Exception("Incompatible File Format Version");
    } else if (number == 3) {
      for (const std::string& head : fields) {
        if (head.empty()) break;
        if (UpperCase(head).find("LANGUAGE:") != std::string::npos) {
          languages.push_back(head.substr(std::min<size_t>(9, head.size())));
        }
      }
    } else {
      auto object = std::make_unique<TLanguageObj>(Unescape(FieldAt(fields, 0), program_name));
      for (size_t i = 0; i < languages.size(); ++i) {
        // The text is found by the language's position in the list, not by its head's column:
        // fields 0 and 1 are key and comment, so with the languages English and German the German
        // text (i = 1) is field 3. The language heads must therefore follow each other from the
        // third column on.
        object->AddItem({languages[i], Unescape(FieldAt(fields, i + 2), program_name)});
      }
      AddObject(std::move(object));
    }
  }
}

void TLanguageManager::AddObject(std::unique_ptr<TLanguageObj> object) {
  // try_emplace keeps an entry that is there already, so a repeated key stays reachable by index
  // only. This must come before the move below, which empties object; the stored pointer stays
  // valid when the vector grows, because only the owning pointers move.
  first_of_key_.try_emplace(LowerCase(object->Key()), object.get());
  objects_.push_back(std::move(object));
}

const TLanguageObj* TLanguageManager::Find(const std::string& key) const {
  const auto found = first_of_key_.find(LowerCase(key));
  return found == first_of_key_.end() ? nullptr : found->second;
}

std::string TLanguageManager::GetText(const std::string& key, const std::string& language) const {
  const TLanguageObj* object = Find(key);
  if (!object) return "";
  const std::string* text = object->Find(language);
  // A text left empty in the table counts as missing, just like a language the key does not have.
  if (!text || text->empty()) text = object->Find(kFallbackLanguage);
  return text ? *text : "";
}

std::string TLanguageManager::GetFormattedText(const std::string& key,
                                               const std::vector<TFormatArgument>& arguments,
                                               const std::string& language) const {
  const TLanguageObj* object = Find(key);
  if (!object) return "";
  // English replaces a missing or empty result, not a failing one: if the text in the asked
  // language does not fit the arguments, the error is raised without trying English.
  try {
    const std::string* text = object->Find(language);
    std::string formatted = text ? FormatWithArguments(*text, arguments) : "";
    if (formatted.empty()) {
      const std::string* english = object->Find(kFallbackLanguage);
      if (english) formatted = FormatWithArguments(*english, arguments);
    }
    return formatted;
  } catch (const std::exception& e) {
    // Joined, not formatted: a key read from a file may hold any byte.
    throw Exception("TLanguageManager.GetFormattedText: the text of key '" + key +
                    "' does not fit its arguments: " + e.what());
  }
}

}  // namespace tav
