// The parameter value file and the UPID list of the export tests' drive.
#include <gtest/gtest.h>

#include <string>

#include "app/forms/main_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device_manager.h"
#include "tests/support/message_of.h"
#include "tests/tools/export/export_drive_fixture.h"
#include "tools/export/parameter_tree_print.h"

namespace tav {
namespace {

// The tests compare text built in memory, so no value file is written; the golden files are read
// just for comparison.
class ParameterValueExportTest : public test::ExportDriveFixture {
 protected:
  // The head goes into the text first and the export adds its rows to the same string, so the
  // result reads like a complete file and can be compared with a golden file byte for byte.
  static std::string Values(TParameterService& parameters, uint8_t mode) {
    TParameterTreePrint exporter(MainForm->System().DeviceManager());
    std::string text = TParameterTreePrint::ValuesFileHead();
    exporter.ExportParameterValues(parameters, mode, text);
    return text;
  }
  // The line breaks on both sides make this a whole-line match: a row that merely starts with the
  // expected text fails. The text's very first line cannot match, as no line break precedes it.
  static bool HasLine(const std::string& text, const std::string& line) {
    return text.find("\r\n" + line + "\r\n") != std::string::npos;
  }
};

TEST_F(ParameterValueExportTest, TheFilesOfTheDriveMatchTheirGoldenFiles) {
  WithDrive([](TParameterService& parameters, TVariableService& variables) {
    // The user-defined variable is added before the exports so that the last check can show that
    // the UPID list leaves it out.
    variables.GetDirItem(0).AddVarItem("", "Mine", vkUserDefined, -1, "UInt16");
    EXPECT_EQ(Values(parameters, TParameterTreePrint::emAll), ReadFile(GoldenFile("all.pvl")));
    EXPECT_EQ(Values(parameters, TParameterTreePrint::emChanged),
              ReadFile(GoldenFile("changed.pvl")));
    TParameterTreePrint exporter(MainForm->System().DeviceManager());
    std::string list = TParameterTreePrint::UpidListHead();
    exporter.ExportUpidList(parameters, list);
    EXPECT_EQ(list, ReadFile(GoldenFile("upids.csv")));
    EXPECT_EQ(list.find("Mine"), std::string::npos);
  });
}

TEST_F(ParameterValueExportTest, RowsShowEachKindOfValue) {
  WithDrive([](TParameterService& parameters, TVariableService&) {
    const std::string all = Values(parameters, TParameterTreePrint::emAll);
    // 000005DCh is 1500, shown as 1.5 A. Strings are cut into four-byte pieces with the first
    // character in the lowest byte: 44434241h is "ABCD", and the fifth character, 45h or "E", gets
    // a row of its own under the next UPID.
    for (const char* line : {
             "1234h,000005DCh,000Fh,Motor\\Current,1.5 A",
             "1236h,00000001h,000Fh,Motor\\Config\\Brake,True",
             "2001h,44434241h,000Fh,Drive\\Tag_1,ABCD",
             "2002h,00000045h,000Fh,Drive\\Tag_2,E",
             "1237h,00000001h,000Fh,Motor\\Config\\Polarity,Normal ",
             "123Ah,00000002h,000Fh,Motor\\Config\\Loop,Velocity",
             "123Dh,00000007h,000Fh,Motor\\Config\\Homing,",
         }) {
      EXPECT_TRUE(HasLine(all, line)) << line;
    }
    EXPECT_EQ(all.find("RAM only"), std::string::npos);  // not written to ROM

    // 4660 is 1234h, the motor current. The raw value -2 appears as its 32-bit two's complement,
    // FFFFFFFEh, and scaled by 1000 as -0.002 A.
    SetRaw(*parameters.GetParameter(4660), -2);
    // With parameter 1377 at 16 the pieces of a string are numbered from 2000h; the rows above,
    // taken before the change, start at 2001h.
    SetRaw(*parameters.GetParameter(1377), 16);
    const std::string changed = Values(parameters, TParameterTreePrint::emAll);
    EXPECT_TRUE(HasLine(changed, "1234h,FFFFFFFEh,000Fh,Motor\\Current,-0.002 A"));
    EXPECT_TRUE(HasLine(changed, "2000h,44434241h,000Fh,Drive\\Tag_1,ABCD"));
    EXPECT_TRUE(HasLine(changed, "2001h,00000045h,000Fh,Drive\\Tag_2,E"));
    std::string list = TParameterTreePrint::UpidListHead();
    TParameterTreePrint(MainForm->System().DeviceManager()).ExportUpidList(parameters, list);
    // A list row gives the first and last UPID of a parameter, so the two-piece string spans 2000h
    // to 2001h and a single value repeats its own number.
    EXPECT_TRUE(HasLine(list, "2000h,2001h,Drive\\Tag"));
    EXPECT_TRUE(HasLine(list, "1241h,1241h,Drive\\RAM only"));
  });
}

TEST_F(ParameterValueExportTest, ATreeAtItsDefaultsLeavesNoTraceOfChangedValues) {
  WithDrive([](TParameterService& parameters, TVariableService&) {
    const std::string changed = Values(parameters, TParameterTreePrint::emChanged);
    EXPECT_EQ(changed.find("ExportApp"), std::string::npos);
    EXPECT_EQ(changed.find("Application"), std::string::npos);
    EXPECT_NE(changed.find("@TreeFileName,Export_T1_V1"), std::string::npos);
  });
}

TEST_F(ParameterValueExportTest, AValueThatIsNotValidEndsTheExport) {
  WithDrive([](TParameterService& parameters, TVariableService&) {
    // One invalid value raises out of the whole export; its row is not just skipped.
    parameters.GetParameter(4660)->ClearFlag(pfValid);
    EXPECT_EQ(test::MessageOf([&] { Values(parameters, TParameterTreePrint::emAll); }),
              "Parameter not valid");
  });
}

}  // namespace
}  // namespace tav
