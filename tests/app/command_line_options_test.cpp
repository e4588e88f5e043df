/*
 * Checks how the options class reads a parameter list. Two tables drive parameterised tests, one
 * for a switch's value and the duplication errors, one for the start mode, and a last test covers
 * the plain arguments and the numbering of positions. Each case builds its own options object, so
 * the cases share no state.
 */
#include "app/settings/command_line_options.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tav {
namespace {

// The parameters as written on a command line.
void PrintParameters(const std::vector<std::string>& parameters, std::ostream* out) {
  for (size_t i = 0; i < parameters.size(); ++i) *out << (i ? " " : "") << parameters[i];
}

struct SwitchCase {
  std::vector<std::string> parameters;
  std::string name;
  std::string value;
  std::vector<std::string> errors;
};

// Must stand in the namespace of SwitchCase, where gtest finds it by argument-dependent lookup; a
// failing case is then printed as its command line.
void PrintTo(const SwitchCase& c, std::ostream* out) { PrintParameters(c.parameters, out); }

class CommandLineSwitchTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(CommandLineSwitchTest, GivesTheSwitchesValueAndTheErrors) {
  const TCommandLineOptions options(GetParam().parameters);
  EXPECT_TRUE(options.Has(GetParam().name));
  EXPECT_EQ(options.Value(GetParam().name), GetParam().value);
  EXPECT_EQ(options.Errors(), GetParam().errors);
}

// In the first row the value of the first '-Script' stays, and the error quotes the second as it
// was written, without its value. The '-TVK' row holds two colons and only the first splits, so
// the path keeps its drive letter. Three '-VP2BAUD' give two errors, in the order of the
// parameters.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineSwitchTest,
    testing::Values(
        SwitchCase{{"-Script:a.sct", "-script:b.sct"},
                   "SCRIPT",
                   "a.sct",
                   {"Error: Command Line Parameter Duplication of '-script'"}},
        SwitchCase{{"-TVK:C:\\a.tvk"}, "tvk", "C:\\a.tvk", {}},
        SwitchCase{{"-NoForm"}, "noform", "", {}},
        SwitchCase{{"-VP2BAUD:57600", "-vp2baud:9600", "-VP2BAUD"},
                   "VP2BAUD",
                   "57600",
                   {"Error: Command Line Parameter Duplication of '-vp2baud'",
                    "Error: Command Line Parameter Duplication of '-VP2BAUD'"}}));

struct StartModeCase {
  std::vector<std::string> parameters;
  TStartMode mode;
};

void PrintTo(const StartModeCase& c, std::ostream* out) { PrintParameters(c.parameters, out); }

class StartModeTest : public testing::TestWithParam<StartModeCase> {};

TEST_P(StartModeTest, OnlyTheVeryFirstParameterCounts) {
  EXPECT_EQ(TCommandLineOptions(GetParam().parameters).StartMode(), GetParam().mode);
}

// The case of the word does not matter, as "client" and "SERVER" both count. A switch in first
// place uses that place up, so the "CLIENT" after it is ignored; an unknown word or an empty list
// gives smNormal.
INSTANTIATE_TEST_SUITE_P(Table, StartModeTest,
                         testing::Values(StartModeCase{{"client", "host"}, smClient},
                                         StartModeCase{{"-NoAuto", "CLIENT"}, smNormal},
                                         StartModeCase{{"SERVER"}, smServer},
                                         StartModeCase{{"Develop", "-NoAuto"}, smDevelop},
                                         StartModeCase{{"other"}, smNormal},
                                         StartModeCase{{}, smNormal}));

// Positions start at 1, so 2 is the switch and 4 lies past the three parameters and gives an empty
// text. Value is empty for a missing switch as for one written without a value; only Has tells
// them apart.
TEST(CommandLineOptionsTest, ArgumentsAreTheParametersWithoutDashAndPositionsCountSwitches) {
  const TCommandLineOptions options({"CLIENT", "-NoAuto", "host"});
  EXPECT_EQ(options.Arguments(), (std::vector<std::string>{"CLIENT", "host"}));
  EXPECT_EQ(options.Parameter(2), "-NoAuto");
  EXPECT_EQ(options.Parameter(4), "");
  EXPECT_FALSE(options.Has("Script"));
  EXPECT_EQ(options.Value("Script"), "");
}

}  // namespace
}  // namespace tav
