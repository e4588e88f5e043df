/*
 * Runs ShortenPath over a table of paths and widths, with a measure that counts one unit per char,
 * so the expected widths can be checked by counting letters.
 */
#include "ui/shorten_path.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace tav {
namespace {

int Characters(const std::string& text) { return static_cast<int>(text.size()); }

struct TShortenCase {
  std::string path;
  int width;
  std::string shown;
};

// GoogleTest finds this by its name and argument type and prints the case with it when a test
// fails.
void PrintTo(const TShortenCase& shorten_case, std::ostream* out) {
  *out << shorten_case.path << " in " << shorten_case.width;
}

class ShortenPathTest : public testing::TestWithParam<TShortenCase> {};

TEST_P(ShortenPathTest, DropsLeadingFoldersThenCutsTheFileName) {
  EXPECT_EQ(ShortenPath(GetParam().path, GetParam().width, Characters), GetParam().shown);
}

// The full path is 28 long, so 27 drops the first folders; "...\Test\stepping.sct" takes 21 and
// fits 22. At 16 only "...\stepping.sct" fits, at 15 the bare name of 12, and below that the name
// is cut.
INSTANTIATE_TEST_SUITE_P(
    Widths, ShortenPathTest,
    testing::Values(TShortenCase{"C:\\Scripts\\Test\\stepping.sct", 28, "C:\\Scripts\\Test\\stepping.sct"},
                    TShortenCase{"C:\\Scripts\\Test\\stepping.sct", 27, "...\\Test\\stepping.sct"},
                    TShortenCase{"C:\\Scripts\\Test\\stepping.sct", 22, "...\\Test\\stepping.sct"},
                    TShortenCase{"C:\\Scripts\\Test\\stepping.sct", 16, "...\\stepping.sct"},
                    TShortenCase{"C:\\Scripts\\Test\\stepping.sct", 15, "stepping.sct"},
                    TShortenCase{"C:\\Scripts\\Test\\stepping.sct", 8, "stepping"},
                    TShortenCase{"/tmp/debug/called.sct", 16, ".../called.sct"},
                    TShortenCase{"stepping.sct", 4, "step"},
                    TShortenCase{"stepping.sct", 0, ""}),
    [](const testing::TestParamInfo<TShortenCase>& shorten_case) {
      // Test names must be unique, and width 16 occurs twice, so the index goes in as well.
      return "Case" + std::to_string(shorten_case.index) + "Width" +
             std::to_string(shorten_case.param.width);
    });

}  // namespace
}  // namespace tav
