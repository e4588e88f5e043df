// Every key that the code asks the language texts for is in the language files the program
// ships: the program's table (LanguageDef.csv) and the edition's texts (ZebLangDef.stx), each in
// English, which stands in for the other languages. The keys are read from the sources: the
// arguments of the calls that ask for a text, and the arrays of keys that windows caption their
// controls from.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "device/language/language_manager.h"
#include "edition/manager/zeb_manager.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/app/program_run.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// A way the code asks for texts: the calls of a function or lambda named call in the sources
// under the paths, whose arguments at the positions given are keys, as they are or as the parts
// that the templates make keys of ("%s" the argument). A call named "...[]" is an array of that
// name's ending, each text in it a key.
struct TKeyCall {
  std::vector<std::string> paths;  // relative to the checkout: folders, or single files
  std::string call;
  std::vector<size_t> arguments = {0};
  std::vector<std::string> templates = {"%s"};
};

// The sources of the program's table: every library, the edition's configurator among them.
const std::vector<std::string> kProgramSources = {
    "app",       "comm",      "curves", "data",  "device",
    "drive",     "runtime",   "scope",  "script", "scripting",
    "tools",     "ui",        "edition/configurator", "edition/forms/configurator"};
// The sources of the edition's texts: the table window, its dialogs, checks and about box.
const std::vector<std::string> kEditionSources = {"edition/forms/table", "edition/forms/setup",
                                                  "edition/forms/zeb_about_form.cpp",
                                                  "edition/limits"};

const std::vector<TKeyCall> kProgramCalls = {
    {kProgramSources, "LanguageText"},
    {kProgramSources, "FormattedLanguageText"},
    {kProgramSources, "InfoSysText"},
    {kProgramSources, "FormattedInfoSysText"},
    {kProgramSources, "FormattedText"},
    {kProgramSources, "InfoText"},
    {kProgramSources, "WizardText"},
    {kProgramSources, "ZebText"},
    {{"data/modules/module_service.cpp", "tools/search/search_par_form.cpp"}, "Text"},
    {{"edition/configurator/zeb_sequencer_data.cpp"}, "ShowError"},
    {{"edition/forms/configurator"}, "Word"},
    {{"edition/forms/configurator"}, "timed"},
    {{"edition/forms/configurator"}, "captions[]"},
    {{"edition/forms/configurator"}, "pages[]"},
    {{"edition/forms/configurator"}, "labels[]"},
};

const std::vector<TKeyCall> kEditionCalls = {
    {kEditionSources, "Text"},
    {kEditionSources, "ZebLanguageText"},
    {kEditionSources, "Refused"},
    {kEditionSources, "refuse", {1}},
    {kEditionSources, "AskToStopFor", {1}},
    {kEditionSources, "menu", {1}},
    {kEditionSources, "entry", {2}},
    {kEditionSources, "page"},
    {kEditionSources, "radio", {1}},
    {kEditionSources, "check", {2}},
    {kEditionSources, "button", {1}},
    {kEditionSources, "CaptionLabel", {3}},
    {kEditionSources, "ShowHelp", {0, 1}},
    {kEditionSources, "keys[]"},
    {kEditionSources, "Warn", {0}, {"%s1", "%s2"}},
    {kEditionSources, "NewGain", {1}, {"%s", "%sRangeMsg1", "%sRangeMsg2", "%sRangeMsg3"}},
    {kEditionSources, "NewTimeRow", {8}, {"Min%sMsg", "Max%sMsg1", "Max%sMsg2"}},
    {kEditionSources, "CheckFriction", {4}, {"Min%sMsg", "Max%sMsg1", "Max%sMsg2"}},
};

std::string SourceRoot() { return std::string(test::kTestDataFolder) + "/../../"; }

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A source's text, read once for all the calls that scan it.
const std::string& Source(const fs::path& file) {
  static std::map<fs::path, std::string> read;
  auto found = read.find(file);
  if (found == read.end()) found = read.emplace(file, ReadAll(file)).first;
  return found->second;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Where the lists of the call's arguments (or the array's texts) begin in the text: the
// positions of their opening brackets.
std::vector<size_t> Openings(const std::string& text, const std::string& call) {
  const bool array = call.ends_with("[]");
  const std::string name = array ? call.substr(0, call.size() - 2) : call;
  std::vector<size_t> openings;
  for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
    size_t next = at + name.size();
    if (array) {
      // An array whose name ends so: "keys[] = {" of "limit_keys[] = {" too.
      if (text.compare(next, 2, "[]") != 0) continue;
      next = text.find_first_not_of(" =", next + 2);
      if (next != std::string::npos && text[next] == '{') openings.push_back(next);
    } else if ((at == 0 || !IsWordChar(text[at - 1])) && next < text.size() &&
               text[next] == '(') {
      openings.push_back(next);
    }
  }
  return openings;
}

std::vector<fs::path> SourceFiles(const std::vector<std::string>& paths) {
  std::vector<fs::path> files;
  for (const std::string& path : paths) {
    const fs::path full = SourceRoot() + path;
    if (fs::is_regular_file(full)) {
      files.push_back(full);
      continue;
    }
    for (const auto& entry : fs::recursive_directory_iterator(full)) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".cpp" || extension == ".h") files.push_back(entry.path());
    }
  }
  return files;
}

// The end of the string or character literal that begins at the position.
size_t LiteralEnd(const std::string& text, size_t at) {
  const char quote = text[at];
  for (size_t i = at + 1; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == quote) {
      return i + 1;
    }
  }
  return text.size();
}

// The arguments of the call whose list begins after the opening bracket at the position, each
// as written, split at the commas outside brackets.
std::vector<std::string> Arguments(const std::string& text, size_t open) {
  std::vector<std::string> arguments(1);
  int depth = 0;
  for (size_t i = open + 1; i < text.size();) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      const size_t end = LiteralEnd(text, i);
      arguments.back() += text.substr(i, end - i);
      i = end;
      continue;
    }
    if (c == '(' || c == '[' || c == '{') ++depth;
    if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += c;
    }
    ++i;
  }
  return arguments;
}

// The keys an argument names: the texts in it that look like keys, unless it joins texts into
// one (the templates of its call stand for those).
std::vector<std::string> KeysIn(const std::string& argument) {
  std::vector<std::string> keys;
  std::string outside;  // the argument without its literals
  for (size_t i = 0; i < argument.size();) {
    if (argument[i] != '"') {
      outside += argument[i++];
      continue;
    }
    const size_t end = LiteralEnd(argument, i);
    const std::string text = argument.substr(i + 1, end - i - 2);
    static const std::regex kKey("[A-Za-z][A-Za-z0-9_]*");
    if (std::regex_match(text, kKey)) keys.push_back(text);
    i = end;
  }
  if (outside.find('+') != std::string::npos) return {};
  return keys;
}

// Each key that the calls ask for, with the place that asks ("file: call").
std::map<std::string, std::string> KeysAskedFor(const std::vector<TKeyCall>& calls) {
  std::map<std::string, std::string> keys;
  for (const TKeyCall& call : calls) {
    const bool array = call.call.ends_with("[]");
    size_t found = 0;
    for (const fs::path& file : SourceFiles(call.paths)) {
      const std::string& text = Source(file);
      for (const size_t open : Openings(text, call.call)) {
        const std::vector<std::string> arguments = Arguments(text, open);
        std::vector<std::string> asked;
        if (array) {
          for (const std::string& argument : arguments) {
            for (const std::string& key : KeysIn(argument)) asked.push_back(key);
          }
        } else {
          for (size_t position : call.arguments) {
            if (position >= arguments.size()) continue;
            for (const std::string& part : KeysIn(arguments[position])) {
              for (std::string key : call.templates) {
                key.replace(key.find("%s"), 2, part);
                asked.push_back(key);
              }
            }
          }
        }
        const std::string place =
            fs::relative(file, SourceRoot()).string() + ": " + call.call;
        for (const std::string& key : asked) keys.emplace(key, place);
        found += asked.size();
      }
    }
    // A way of asking that finds nothing is one the code gave up: the table must follow it.
    EXPECT_GT(found, 0u) << call.call << " asks for no key any more";
  }
  return keys;
}

TEST(LanguageKeysTest, TheProgramsTableHoldsEveryKeyTheProgramAsksFor) {
  TLanguageManager languages;
  languages.LoadFromText(
      ReadAll(test::TProgramRun::ShippedProgramFolder() + "LanguageDef/LanguageDef.csv"),
      "LanguageDef.csv");
  std::vector<std::string> missing;
  for (const auto& [key, place] : KeysAskedFor(kProgramCalls)) {
    if (languages.GetText(key, TLanguageManager::kFallbackLanguage).empty()) {
      missing.push_back(key + " (" + place + ")");
    }
  }
  EXPECT_EQ(missing, std::vector<std::string>{});
}

TEST(LanguageKeysTest, TheEditionsTextsHoldEveryKeyTheEditionAsksFor) {
  CreateStorageManager(ProgramPath(test::TProgramRun::ShippedProgramFolder()));
  const std::unique_ptr<TStorageManager> storage(StorageManager);
  TZebManager edition;
  edition.LoadLanguages("archive://Archives\\ObjectLoader\\ZebLangDef.stx");
  const TSLDictionary* english = edition.FindLanguage("English");
  std::vector<std::string> missing;
  for (const auto& [key, place] : KeysAskedFor(kEditionCalls)) {
    if (!english || !english->Exists(key)) missing.push_back(key + " (" + place + ")");
  }
  StorageManager = nullptr;
  EXPECT_EQ(missing, std::vector<std::string>{});
}

}  // namespace
}  // namespace tav
