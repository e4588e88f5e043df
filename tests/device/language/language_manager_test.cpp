/*
 * Checks the loading of language tables and the look-up of their texts by key and language. The
 * fixture sets two globals that the manager depends on: the vendor data, whose program name is
 * filled into texts, and the message handler, which collects load errors instead of showing them.
 * Loading reports its errors through that handler and doesn't throw, whereas GetFormattedText
 * throws when a text and its arguments don't match. Two parameterized tests run over tables of
 * look-ups and of refused files, and the rest cover repeated keys, successive loads and
 * formatting.
 */
#include "device/language/language_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "device/language/vendor_data.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

std::string Fixture(const std::string& name) {
  return ProgramPath(std::string(test::kTestDataFolder) + "/language/" + name);
}

// A table loaded from a file of tests/data/language, the vendor's program name being
// "Revuzaviz", and the messages that the load showed.
class LanguageManagerTest : public testing::Test {
 protected:
  LanguageManagerTest() {
    auto products = MakeRef<TSLDictionary>();
    products->SetString("ProgramName", "Revuzaviz");
    // Registered under the section name from which the vendor data takes its product texts;
    // without it the Welcome texts would lack the program name.
    vendor_.Registry().Root().AddObject("ProductInfos", products.Get());
    VendorData = &vendor_;
    // Answers at once with mrOk, so no load error waits for a user.
    SetMessageDlgHandler([this](const std::string& text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) {
      messages_.push_back(text);
      return mrOk;
    });
  }
  // Both globals refer to this fixture, the handler through its captured this, and must be cleared
  // before the members are destroyed.
  ~LanguageManagerTest() override {
    SetMessageDlgHandler(nullptr);
    VendorData = nullptr;
  }

  TVendorData vendor_;
  TLanguageManager manager_;
  std::vector<std::string> messages_;
};

struct LookUp {
  std::string file;
  std::string key;
  std::string language;
  std::string text;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const LookUp& c, std::ostream* out) {
  *out << c.file << " " << c.key << " " << c.language;
}

class LanguageLookUpTest : public LanguageManagerTest,
                           public testing::WithParamInterface<LookUp> {};

TEST_P(LanguageLookUpTest, GivesTheTextOrItsStandIn) {
  const LookUp& c = GetParam();
  manager_.LoadFromFile(Fixture(c.file));
  EXPECT_EQ(manager_.GetText(c.key, c.language), c.text) << c.file << " " << c.key;
  EXPECT_EQ(messages_, std::vector<std::string>{});
}

// Keys and languages match in any case, as "HELLO" with "french" shows. An empty or absent text
// falls back to English, and to "" if that is empty too: OnlyGerman in French tries French, then
// English, and ends with "". Joined shows that a line break within a text is a single carriage
// return, and the line_ends.csv rows that CR, LF and CRLF all end a line.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageLookUpTest,
    testing::Values(
        LookUp{"texts.csv", "hello", "GERMAN", "Hallo"},
        LookUp{"texts.csv", "HELLO", "french", "Bonjour"},
        LookUp{"texts.csv", "Save", "German", "Save"},  // empty: the English text
        LookUp{"texts.csv", "Save", "Dutch", "Save"},   // no such language: the English text
        LookUp{"texts.csv", "OnlyGerman", "French", ""},  // nor an English one
        LookUp{"texts.csv", "OnlyGerman", "German", "Nur Deutsch"},
        LookUp{"texts.csv", "Short", "German", "Short"},  // a line short of fields
        LookUp{"texts.csv", "Missing", "English", ""},
        LookUp{"texts.csv", "Welcome", "English", "Welcome to Revuzaviz!"},
        LookUp{"texts.csv", "Welcome", "German", "Willkommen bei Revuzaviz!"},
        LookUp{"texts.csv", "Joined", "English", "First.\rSecond."},
        LookUp{"texts.csv", "Joined", "German", "Erstens.\rZweitens."},
        LookUp{"texts.csv", "Comma", "English", "a,b"},
        LookUp{"texts.csv", "Comma", "German", "a\\Cb"},  // the escape is lower case only
        LookUp{"line_ends.csv", "Cr", "German", "CR"},
        LookUp{"line_ends.csv", "Lf", "German", "LF"},
        LookUp{"line_ends.csv", "CrLf", "German", "CRLF"},
        LookUp{"empty_head.csv", "Hello", "English", ""}));  // the head ends at "": no language

TEST_F(LanguageManagerTest, ARepeatedKeyKeepsItsFirstTexts) {
  manager_.LoadFromFile(Fixture("texts.csv"));
  // The repeated row neither adds an entry nor replaces the English text of the first one.
  EXPECT_EQ(manager_.GetCount(), 11);
  EXPECT_EQ(manager_.GetObject(4).Key(), "hello");
  EXPECT_EQ(manager_.GetText("hello", "English"), "Hello");
}

struct Refusal {
  std::string file;
  std::string message;  // before ": " and the path
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.file; }

class LanguageRefusalTest : public LanguageManagerTest,
                            public testing::WithParamInterface<Refusal> {};

TEST_P(LanguageRefusalTest, ShowsTheErrorWithThePathAndKeepsNothingOfTheFile) {
  const Refusal& c = GetParam();
  manager_.LoadFromFile(Fixture(c.file));
  // Exactly one message per failed load, ending in the full path that was passed in.
  EXPECT_EQ(messages_, std::vector<std::string>{c.message + ": " + Fixture(c.file)});
  EXPECT_EQ(manager_.GetCount(), 0);
  EXPECT_EQ(manager_.GetText("Hello", "English"), "");
}

// The last case fails in the conversion of the version number; its text is reported with the path
// just like the format errors.
INSTANTIATE_TEST_SUITE_P(
    Table, LanguageRefusalTest,
    testing::Values(Refusal{"version_2.csv", "Incompatible File Format Version"},
                    Refusal{"wrong_type.csv", "Wrong File Format"},
                    Refusal{"version_text.csv", "'one' is not a valid integer value"}));

TEST_F(LanguageManagerTest, AMissingFileIsShownAndLeavesTheTableEmpty) {
  manager_.LoadFromFile(Fixture("missing.csv"));
  EXPECT_EQ(messages_, std::vector<std::string>{"File not found: " + Fixture("missing.csv")});
  EXPECT_EQ(manager_.GetCount(), 0);
}

TEST_F(LanguageManagerTest, KeysReadBeforeAnErrorStay) {
  // The head gives the third field to English, so the rows have an empty second field. The second
  // argument only names the source and stands in messages where a file's path would.
  manager_.LoadFromText("FILETYPE;LANGUAGEDEFFILE\nFORMATVERSION;1\nKEY;C;LANGUAGE:English\n"
                        "A;;a\nB;;b\n",
                        "first");
  // This load fails at its first line, yet the two keys of the load before it remain: a load adds
  // to the table and doesn't empty it first.
  manager_.LoadFromText("FILETYPE;OTHER\n", "second");
  EXPECT_EQ(messages_, std::vector<std::string>{"Wrong File Format: second"});
  EXPECT_EQ(manager_.GetText("b", "English"), "b");
}

TEST_F(LanguageManagerTest, FormattedTextsFillThePlaceholdersOrNameTheKeyThatDoesNotFit) {
  manager_.LoadFromFile(Fixture("texts.csv"));
  // Arguments may mix texts and integers; each has to suit its own placeholder.
  EXPECT_EQ(manager_.GetFormattedText("Log", {"3", int64_t{7}}, "German"), "3 Dateien von 7");
  EXPECT_EQ(manager_.GetFormattedText("EmptyGerman", {"x"}, "German"), "x");  // English's
  // A missing key gives "" even though an argument is left over, so the unused argument raises no
  // error.
  EXPECT_EQ(manager_.GetFormattedText("Missing", {"x"}, "German"), "");
  try {
    // The placeholder %d meets a text argument. The error names the key, since the format text
    // alone wouldn't tell which table row to correct.
    manager_.GetFormattedText("Broken", {"three"}, "German");
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "TLanguageManager.GetFormattedText: the text of key 'Broken' does not fit its "
              "arguments: Format '%d Dateien' invalid or incompatible with argument");
  }
}

TEST_F(LanguageManagerTest, AKeyHoldingAnyByteIsNamedWholeWhenItsTextDoesNotFit) {
  // The length is given because the literal would otherwise end at its zero byte and leave only
  // "k".
  const std::string key("k\0y", 3);
  manager_.LoadFromText(std::string("FILETYPE;LANGUAGEDEFFILE\nFORMATVERSION;1\n"
                                    "KEY;C;LANGUAGE:English\n") +
                            key + ";;%f\n",
                        "table");
  try {
    manager_.GetFormattedText(key, {"text"}, "English");
    ADD_FAILURE();
  } catch (const Exception& e) {
    // The search uses all three bytes of the key, so a message cut off at the zero byte would fail
    // here.
    EXPECT_NE(e.Message().find("'" + key + "'"), std::string::npos);
  }
}

}  // namespace
}  // namespace tav
