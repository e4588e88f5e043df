// Every file <case>.stx under tests/data/script_text is read by the tool slfmt and must give
// <case>.out on its output, or the message in <case>.err as its error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/slfmt/slfmt.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

const fs::path kFolder = fs::path(test::kTestDataFolder) / "script_text";

// Binary mode keeps CR and LF as they are on disk, so line ends count in the comparisons. A file
// that cannot be opened gives an empty string.
std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Cases() {
  std::vector<std::string> cases;
  for (const auto& entry : fs::directory_iterator(kFolder)) {
    if (entry.path().extension() == ".stx") cases.push_back(entry.path().stem().string());
  }
  // A directory is listed in no fixed order; sorting keeps the order of the tests the same
  // everywhere.
  std::sort(cases.begin(), cases.end());
  return cases;
}

class GoldenTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTest, SlfmtGivesTheExpectedTextOrError) {
  const fs::path input = kFolder / (GetParam() + ".stx");
  const fs::path output = kFolder / (GetParam() + ".out");
  const fs::path error = kFolder / (GetParam() + ".err");
  // The two must differ: a case with both files or with neither stops here.
  ASSERT_NE(fs::exists(output), fs::exists(error)) << "one expected result for " << GetParam();
  std::ostringstream out;
  std::ostringstream err;
  const int status = test::RunSlfmt({input.string()}, out, err);
  if (fs::exists(output)) {
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(out.str(), Contents(output));
  } else {
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), Contents(error));
  }
}

INSTANTIATE_TEST_SUITE_P(ScriptText, GoldenTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<std::string>& param_info) {
                           // The file name becomes part of the test name, where GoogleTest takes
                           // only letters, digits and underscores. A case file needs a name like
                           // example_with_crlf, without hyphens or dots.
                           return param_info.param;
                         });

TEST(SlfmtTest, AnEncipheredCopyReadsBackAsThePlainText) {
  const fs::path input = kFolder / "example_with_crlf.stx";
  std::ostringstream enciphered;
  std::ostringstream err;
  ASSERT_EQ(test::RunSlfmt({"-e", input.string()}, enciphered, err), 0) << err.str();
  EXPECT_EQ(enciphered.str().substr(0, 4), "%SLE");
  // The process id keeps test processes that run at the same time from sharing one copy.
  const fs::path copy =
      fs::temp_directory_path() / ("slfmt_test_" + std::to_string(::getpid()) + ".stx");
  // The unnamed stream is closed at the end of this statement, so the whole copy is written before
  // slfmt opens it.
  std::ofstream(copy, std::ios::binary) << enciphered.str();
  std::ostringstream plain;
  const int status = test::RunSlfmt({copy.string()}, plain, err);
  // Removed before the checks, so a failed check leaves no copy behind.
  fs::remove(copy);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(plain.str(), Contents(kFolder / "example_with_crlf.out"));
}

TEST(SlfmtTest, WrongArgumentsAndMissingFilesAreReported) {
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(test::RunSlfmt({}, out, err), 2);
  EXPECT_EQ(err.str(), "usage: slfmt [-e] FILE\n");
  // Drops the usage text, which would otherwise stand in front of the next message.
  err.str("");
  EXPECT_EQ(test::RunSlfmt({"/nonexistent/x.stx"}, out, err), 1);
  EXPECT_EQ(err.str(), "TSLCryptFile error: File '/nonexistent/x.stx' couldn't be opened\n");
}

}  // namespace
}  // namespace tav
