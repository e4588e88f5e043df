/*
 * Checks how one CSV field is quoted and what a failed save reports and leaves on disk.
 */
#include "data/views/var_values_csv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

// Separators, quotes and line breaks force quoting, and inner quotes are doubled: say "hi" becomes
// "say ""hi""". Empty text stays empty and gets no pair of quotes.
TEST(VarValuesCsvTest, QuotesOnlyTheFieldsThatWouldBreakTheRows) {
  const struct {
    const char* text;
    const char* field;
  } cases[] = {
      {"Speed", "Speed"},
      {"", ""},
      {"a;b", "\"a;b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\r\nlines", "\"two\r\nlines\""},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.text), c.field) << c.text;
}

// A file that cannot be written names itself and the system's reason, and leaves what was there.
TEST(VarValuesCsvTest, AFileThatCannotBeWrittenLeavesTheOldOneAndNamesTheReason) {
  test::TTempFolder folder;
  std::filesystem::create_directory(folder.Path("taken"));
  folder.WriteFile("taken/old.csv", "old");
  const struct {
    std::string file_name;
    int reason;
  } cases[] = {
      {folder.Path("missing/values.csv"), ENOENT},
      {folder.Path("taken"), EISDIR},  // a folder in the file's place
  };
  const std::vector<TVarValuesRow> rows = {{"Speed", 4660, "42", "002Ah"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file_name);
    try {
      SaveVarValuesCsv(c.file_name, rows);
      // Without this line a save that raises nothing would pass unnoticed, as the check sits in
      // the handler.
      ADD_FAILURE() << "written";
    } catch (const Exception& error) {
      EXPECT_EQ(error.Message(), "The file '" + c.file_name +
                                     "' cannot be written: " + std::strerror(c.reason));
    }
  }
  // The unchanged listing shows that the failed saves neither made the folder "missing" nor left a
  // partial or temporary file behind.
  EXPECT_EQ(folder.Names(""), std::vector<std::string>{"taken"});
  EXPECT_EQ(folder.ReadFile("taken/old.csv"), "old");
}

}  // namespace
}  // namespace tav
