// The motion-command list read into the catalogue: the test drive's list, the words and marks of
// the format, its failures and the HTML reference.
#include "drive/control_panel/motion_cmd_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "device/language/program_languages.h"
#include "runtime/exception.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

// Resolves parameter 1234 alone. For nullopt the catalogue leaves the reference's digits in the
// text, as with 06080 and 09999 in the expected help texts.
std::optional<std::string> PositionOnly(int32_t upid) {
  if (upid == 1234) return std::string("1234 (Position)");
  return std::nullopt;
}

std::string ProgramList() {
  return std::string(test::kTestDataFolder) + "/program/MCData/MotionCmdList.csv";
}

std::string DataFile(const std::string& name) {
  return std::string(test::kTestDataFolder) + "/drive/" + name;
}

std::string ReadText(const std::string& path) {
  // Binary mode keeps the "\r\n" line ends that the reference page test searches for.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::string> Names(const std::vector<TMotionCmd*>& commands) {
  std::vector<std::string> names;
  for (const TMotionCmd* command : commands) names.push_back(command->Name);
  return names;
}

// The message a load raises, empty when it loads.
std::string LoadFailure(TMotionCmdCatalogue& catalogue, const std::string& path) {
  // The catalogue belongs to the caller, so the commands read before the exception can still be
  // examined after it.
  try {
    catalogue.LoadFromFile(path, PositionOnly);
  } catch (const Exception& e) {
    return e.Message();
  }
  return "";
}

TEST(MotionCmdCatalogueTest, TheTestDrivesListFillsCommandsAndBothCategoryLists) {
  TMotionCmdCatalogue catalogue;
  catalogue.LoadFromFile(ProgramList(), PositionOnly);
  EXPECT_EQ(catalogue.FormatVersion(), 7);
  ASSERT_EQ(catalogue.Commands().size(), 5u);
  // "Unused" holds only a command of neither list and goes from both.
  ASSERT_EQ(catalogue.GetCategoryCount(), 2);
  EXPECT_EQ(catalogue.GetCategoryName(0), "Motion");
  EXPECT_EQ(catalogue.GetCategoryName(1), "Setup");
  // A command may stand in several categories: "Stop" is in both of these.
  EXPECT_EQ(Names(*catalogue.GetCategory(0)),
            (std::vector<std::string>{"Move To Position", "Write Parameter", "Stop"}));
  EXPECT_EQ(Names(*catalogue.GetCategory(1)), (std::vector<std::string>{"Stop"}));
  // This second list is filled separately from the first. It has one category more, "Custom" at
  // its end, and its second category also holds "Jump To Entry", which the first list leaves out.
  ASSERT_EQ(catalogue.GetCmdTabCategoryCount(), 3);
  EXPECT_EQ(Names(*catalogue.GetCmdTabCategory(1)),
            (std::vector<std::string>{"Stop", "Jump To Entry"}));
  EXPECT_EQ(catalogue.GetCmdTabCategoryName(2), "Custom");
  // Index 2 is valid in the command table's list but past the end of this one. Out-of-range
  // indexes give nullptr or an empty name and do not throw.
  EXPECT_EQ(catalogue.GetCategory(2), nullptr);
  EXPECT_EQ(catalogue.GetCategoryName(2), "");
  EXPECT_EQ(catalogue.GetCmdTabCategoryName(-1), "");

  const TMotionCmd& move = *catalogue.FindMotionCmd(1, 1);
  // The digits before the "x" come from the master and sub IDs: 1 and 1 give "011xh", as 5 and 3
  // give "053xh" on the reference page.
  EXPECT_EQ(catalogue.GetHeaderText(move), "011xh");
  // The size is a header of 2 bytes and four parameters of 4 bytes: 2 + 4 * 4 = 18. The last
  // parameter therefore starts at 2 + 3 * 4 = 14, the ByteOffset checked below.
  EXPECT_EQ(move.GetSize(), 18);
  EXPECT_EQ(move.GetParameterNames(), "Position, Velocity, Acceleration, Deceleration");
  EXPECT_EQ(move.Parameter(0).UnitUPID, 1);
  EXPECT_EQ(move.Parameter(0).ParType, mpSInt32);
  EXPECT_EQ(move.Parameter(0).AltName, "Pos");
  EXPECT_EQ(move.Parameter(3).UnitUPID, -3);
  EXPECT_EQ(move.Parameter(3).ByteOffset, 14);
  EXPECT_EQ(move.Properties().GetInfoText("English"),
            "Moves to the position\rwith velocity, acceleration and deceleration, see 1234 "
            "(Position).");
  // Each language keeps its own text: the German one is shorter, and nothing is filled in from the
  // English one.
  EXPECT_EQ(move.Properties().GetInfoText("German"),
            "Faehrt auf die Position\rmit Geschwindigkeit, Beschleunigung.");
  EXPECT_EQ(catalogue.FindMotionCmd(2, 1)->Properties().GetInfoText("English"),
            "Writes 06080 of the drive.");
  EXPECT_TRUE(catalogue.FindMotionCmd(3, 0)->NoSequence);
  // A command marked NoSequence shows "---" for this property.
  EXPECT_EQ(catalogue.FindMotionCmd(3, 0)->GetPropertyText(4), "---");
  // -1 and -1 are the IDs of the custom command, yet the search does not return it; it is reached
  // through CustomCommand().
  EXPECT_EQ(catalogue.FindMotionCmd(-1, -1), nullptr);

  const TMotionCmdPar& scaled = catalogue.FindMotionCmd(2, 1)->Parameter(1);
  EXPECT_TRUE(scaled.HasUPIDScale);
  EXPECT_EQ(scaled.ScaleParIndex, 1);
  EXPECT_EQ(scaled.DisplayMode, mdHex);
  EXPECT_TRUE(catalogue.FindMotionCmd(2, 1)->Parameter(0).IsUPID);
  const TMotionCmdPar& ram_read = catalogue.FindMotionCmd(4, 2)->Parameter(0);
  // The marks for reading and writing RAM are separate, and each comes with the general IsUPID:
  // this parameter has the read mark, the second one of "Jump To Entry" the write mark.
  EXPECT_TRUE(ram_read.IsUPID && ram_read.IsRamReadUPID && !ram_read.IsRamWriteUPID);
  const TMotionCmd& jump = *catalogue.FindMotionCmd(5, 3);
  EXPECT_TRUE(jump.Parameter(0).IsEntryID);
  EXPECT_TRUE(jump.Parameter(1).IsUPID && jump.Parameter(1).IsRamWriteUPID);
}

TEST(MotionCmdCatalogueTest, TheCustomCommandEndsTheCommandTablesCategories) {
  TMotionCmdCatalogue catalogue;
  catalogue.LoadFromFile(ProgramList(), PositionOnly);
  const TMotionCmd& custom = *catalogue.CustomCommand();
  // The addresses are compared: the category refers to the catalogue's own custom command, not to
  // a copy.
  EXPECT_EQ(catalogue.GetCmdTabCategory(2)->front(), &custom);
  EXPECT_EQ(custom.MasterID, -1);
  EXPECT_EQ(custom.SubID, -1);
  // The header takes 2 bytes and the eight parameters 4 each: 2 + 8 * 4 = 34. The last one starts
  // at 2 + 7 * 4 = 30.
  EXPECT_EQ(custom.GetSize(), 34);
  ASSERT_EQ(custom.ParameterCount(), 8);
  // The names count the 32 parameter bytes without the header and put the highest byte first, so
  // parameter 7 covers bytes 31 to 28 while its offset, which includes the header, is 30.
  EXPECT_EQ(custom.Parameter(0).Name, "Par Byte 3..0");
  EXPECT_EQ(custom.Parameter(7).Name, "Par Byte 31..28");
  EXPECT_EQ(custom.Parameter(7).ByteOffset, 30);
  EXPECT_EQ(custom.Parameter(7).DisplayMode, mdHex);
  EXPECT_EQ(custom.Properties().GetInfoCount(), 2);
}

TEST(MotionCmdCatalogueTest, WordsMarksAndGroupsOfTheFormat) {
  TMotionCmdCatalogue catalogue;
  catalogue.LoadFromFile(DataFile("motion_cmd_words.csv"),
                         PositionOnly);
  EXPECT_EQ(catalogue.FormatVersion(), 8);
  EXPECT_EQ(catalogue.HeaderLayout().SubShift, 16);
  const TMotionCmd& words = *catalogue.Commands().front();
  // With SubShift 16 the sub ID begins at bit 16 of the header, which is the "02" of the eight
  // digits. Version 7 headers show four digits.
  EXPECT_EQ(catalogue.GetHeaderText(words), "010200xxh");
  // The third group's blank name ends the list before its fields are read.
  ASSERT_EQ(words.ParameterCount(), 2);
  const TMotionCmdPar& speed = words.Parameter(0);
  const TMotionCmdPar& limit = words.Parameter(1);
  EXPECT_EQ(speed.Name, "Speed");
  EXPECT_EQ(limit.Name, "Limit");
  EXPECT_EQ(speed.ParType, mpSInt32);
  EXPECT_EQ(limit.ParType, mpUInt32);
  EXPECT_EQ(speed.DisplayMode, mdHex);
  EXPECT_EQ(limit.DisplayMode, mdScaled);
  EXPECT_TRUE(speed.HasUPIDScale);
  EXPECT_EQ(speed.ScaleParIndex, 2);
  EXPECT_FALSE(limit.HasUPIDScale);
  EXPECT_EQ(words.Properties().GetInfoText("English"), "A,B 1234 (Position) 09999");
}

TEST(MotionCmdCatalogueTest, ABrokenListRaisesItsMessageAndKeepsWhatWasRead) {
  const std::string missing = DataFile("none.csv");
  // The first three files fail before any command is read. The last one fails at an empty line
  // after two commands, whose empty field cannot be converted to an integer, and those two stay in
  // the catalogue.
  const struct {
    std::string path;
    std::string message;
    size_t commands;
  } cases[] = {
      {missing, missing + " does not exist!", 0},
      {DataFile("motion_cmd_version9.csv"),
       "Incompatible File Format Version", 0},
      {DataFile("motion_cmd_wrong_type.csv"), "Wrong File Format", 0},
      {DataFile("motion_cmd_empty_line.csv"),
       "'' is not a valid integer value", 2},
  };
  for (const auto& c : cases) {
    TMotionCmdCatalogue catalogue;
    EXPECT_EQ(LoadFailure(catalogue, c.path), c.message) << c.path;
    EXPECT_EQ(catalogue.Commands().size(), c.commands) << c.path;
    // The custom command comes at the end of a complete load, so a null pointer here also tells
    // that the load was broken off.
    EXPECT_EQ(catalogue.CustomCommand(), nullptr) << c.path;
  }
}

TEST(MotionCmdCatalogueTest, AListEndingBeforeItsVersionHoldsOnlyTheCustomCommand) {
  TMotionCmdCatalogue catalogue;
  // The text ends after the type line. A missing version does not raise, unlike a version that is
  // not supported.
  catalogue.LoadFromText("FILETYPE;MOTIONCMDLIST\n", PositionOnly);
  // The custom command is not counted among Commands(): the list is empty although the command
  // exists and fills the one category of the command table.
  EXPECT_TRUE(catalogue.Commands().empty());
  EXPECT_EQ(catalogue.GetCategoryCount(), 0);
  EXPECT_EQ(catalogue.GetCmdTabCategoryCount(), 1);
  EXPECT_NE(catalogue.CustomCommand(), nullptr);
  EXPECT_EQ(catalogue.GetHeaderText(*catalogue.CustomCommand()), "");
}

TEST(MotionCmdCatalogueTest, AReferenceInACaptionIsReplacedOnce) {
  TMotionCmdCatalogue catalogue;
  // The replacement contains the very reference it replaces. If the result were searched again, "
  // (loop)" would be added again and again without an end; one pass gives "Go <UPID>01234 (loop)".
  const auto self_naming = [](int32_t) -> std::optional<std::string> {
    return std::string("<UPID>01234 (loop)");
  };
  catalogue.LoadFromText(
      "FILETYPE;MOTIONCMDLIST\nFORMATVERSION;7\n\nCategory:A;P;C;N;M;S;Name\n"
      "X;X;X;;1;1;Go <UPID>01234\n",
      self_naming);
  EXPECT_EQ(catalogue.Commands().front()->Name, "Go <UPID>01234 (loop)");
}

// The page goes to a browser: the list's texts stay text there.
TEST(MotionCmdCatalogueTest, TheReferencePageEscapesTheListsTexts) {
  TMotionCmdCatalogue catalogue;
  catalogue.LoadFromFile(ProgramList(), PositionOnly);
  const std::string page = testing::TempDir() + "MotionCmdList.htm";
  catalogue.WriteHtmlMotionCommandReference(page, nullptr);
  const std::string text = ReadText(page);
  // The page is already in memory, so the file can go before the checks and is not left behind
  // when one of them fails.
  std::remove(page.c_str());
  EXPECT_NE(text.find("<td>Runs the entry &lt;hot&gt; &amp; more.</td>\r\n"), std::string::npos);
  // The whole page is searched, so the raw text is also found if another place on the page writes
  // it without escaping.
  EXPECT_EQ(text.find("<hot>"), std::string::npos);
  EXPECT_NE(text.find("<td VALIGN=\"TOP\">Scaled</td>"), std::string::npos);
  EXPECT_NE(text.find("<p><h3>Jump To Entry (053xh)</h3></p>"), std::string::npos);
}

}  // namespace
}  // namespace tav
