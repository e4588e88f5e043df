/*
 * Checks the byte images and the text block that a curve is turned into, by setting a few fields
 * and comparing bytes at fixed offsets or lines at fixed indices. The info image is 70 bytes long,
 * and the data image gives each setpoint as many bytes as the curve's type size. The text block
 * prints both in groups of four bytes. Curve builds the input and Lines splits the result, so a
 * line index counts from 0 over the whole block.
 */
#include <gtest/gtest.h>

#include <string>

#include "curves/data/curve_image.h"
#include "script/paths/program_path.h"
#include "tests/curves/curve_fixture.h"

namespace tav {
namespace {

class CurveImageTest : public test::CurveFixture {
 protected:
  // A new curve of the type's size and name with the raw setpoints.
  std::unique_ptr<TCurve> Curve(const std::string& name, int size,
                                std::initializer_list<int64_t> setpoints) {
    auto curve = NewCurve();
    curve->SetCurveName(name);
    curve->SetDataTypeSize(size);
    for (const int64_t setpoint : setpoints) curve->AddRawValue(setpoint);
    return curve;
  }
  // The lines of a text block ended by CR LF.
  static std::vector<std::string> Lines(const std::string& block) {
    std::vector<std::string> lines;
    // Steps two characters past each CR LF; text after the last CR LF is dropped, so "a\r\nb"
    // gives only "a".
    for (size_t start = 0, end; (end = block.find("\r\n", start)) != std::string::npos;
         start = end + 2) {
      lines.push_back(block.substr(start, end - start));
    }
    return lines;
  }
};

TEST_F(CurveImageTest, TheStoredCurveExportsTheBlockOfTheFormat) {
  folder_.WriteFile("export.txt", "");
  Lift()->ExportText(ProgramPath(folder_.Path("export.txt")));
  const std::string block = folder_.ReadFile("export.txt");
  EXPECT_EQ(block, ReadFixture("curves/curve_block.txt"));
  const std::vector<std::string> lines = Lines(block);
  ASSERT_GT(lines.size(), 26u);
  // The lowest byte of a group is printed last, so image bytes 2 and 3, the object type, show up
  // as the upper half 0B03.
  EXPECT_EQ(lines[8], "0B030046h");
  EXPECT_EQ(lines[26], "@EndInfo");  // 18 lines of the 70 info bytes
}

TEST_F(CurveImageTest, AnExportAppendsToTheFileAndNeedsIt) {
  folder_.WriteFile("export.txt", "@FileType,RAW\r\n");
  const std::string file = ProgramPath(folder_.Path("export.txt"));
  const auto curve = Lift();
  curve->ExportText(file);
  curve->ExportText(file);
  EXPECT_EQ(folder_.ReadFile("export.txt"),
            "@FileType,RAW\r\n" + ReadFixture("curves/curve_block.txt") +
                ReadFixture("curves/curve_block.txt"));
  const std::string missing = ProgramPath(folder_.Path("missing.txt"));
  EXPECT_EQ(ErrorOf([&] { curve->ExportText(missing); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  EXPECT_FALSE(folder_.Exists("missing.txt"));
}

TEST_F(CurveImageTest, ANameFillsTwentyTwoBytes) {
  const std::string long_name = "Lift and lower again 25";
  ASSERT_EQ(long_name.size(), 23u);
  // The 25 characters are cut to 22 with no closing zero. The ID was never set, so its two zero
  // bytes show that no further character of the name spilled over.
  const std::string image = InfoImage(*Curve(long_name + "xy", 4, {}));
  ASSERT_EQ(image.size(), 70u);
  EXPECT_EQ(image.substr(8, 22), long_name.substr(0, 22));
  EXPECT_EQ(image.substr(30, 2), std::string(2, '\0'));  // the ID follows at once

  // One character short of the field, so a single zero byte fills the rest.
  const std::string short_name(21, 'n');
  EXPECT_EQ(InfoImage(*Curve(short_name, 4, {})).substr(8, 22), short_name + '\0');
}

TEST_F(CurveImageTest, IntegersAreCutToTheirFields) {
  const auto curve = Curve("c", 4, {});
  // Only the low 16 bits, 0x5678, are kept and stored with the low byte first.
  curve->SetObjType(0x12345678);
  curve->SetRawWizardPar(0, -2);
  const std::string image = InfoImage(*curve);
  EXPECT_EQ(image.substr(2, 2), "\x78\x56");
  EXPECT_EQ(image.substr(42, 4), "\xFE\xFF\xFF\xFF");
}

TEST_F(CurveImageTest, NoSetpointsGiveOneLineOfZeros) {
  const std::vector<std::string> lines = Lines(CurveTextBlock(*Curve("c", 4, {})));
  EXPECT_EQ(lines[5], "@DataBlockByteSize,0");
  // Indices 0 to 31: even without data one group is written, while the size line still says 0.
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[28], "@Value");
  EXPECT_EQ(lines[29], "00000000h");
  EXPECT_EQ(lines[30], "@EndData");
}

TEST_F(CurveImageTest, ALastGroupIsFilledWithZeros) {
  // Three bytes a setpoint give 56 34 12 FF FF FF. The first group takes one byte of the second
  // setpoint, and the last has two bytes left and two zeros. The size line counts the 6 bytes
  // without that filling.
  const auto curve = Curve("c", 3, {0x123456, -1});
  EXPECT_EQ(DataImage(*curve), "\x56\x34\x12\xFF\xFF\xFF");
  const std::vector<std::string> lines = Lines(CurveTextBlock(*curve));
  EXPECT_EQ(lines[5], "@DataBlockByteSize,6");
  EXPECT_EQ(lines[29], "FF123456h");
  EXPECT_EQ(lines[30], "0000FFFFh");
  EXPECT_EQ(lines[31], "@EndData");
}

}  // namespace
}  // namespace tav
