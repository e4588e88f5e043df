/*
 * Runs single command records through TVeskCommandPlugin against the simulated drive. Each test
 * fills a record, lets Run open the plug-in, hand the record over and wait until it is idle, and
 * then reads the outcome from the same record. A drive's refusal shows up in the record's result,
 * whereas an unknown command type is an error of the plug-in itself.
 */
#include "tools/loader/vesk_command_plugin.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/tools/loader/plugin_fixture.h"

namespace tav {
namespace {

TVeskCommandRecord Command(uint8_t type, uint32_t address = 0, uint32_t data = 0,
                           const std::string& text = "", uint8_t text_length = 0) {
  TVeskCommandRecord record;
  record.command_type = type;
  record.address = address;
  record.data = data;
  record.text = text;
  record.text_length = text_length;
  return record;
}

class VeskCommandPluginTest : public test::PluginFixture {
 protected:
  // Executes the record as the service does: open, put, wait.
  void Run(TVeskCommandRecord& record) {
    // Needed for each record, since the plug-in closes itself after a command.
    Open(plugin_);
    plugin_.PutData(0, &record, sizeof record, false);
    WaitIdle(plugin_);
  }

  TVeskCommandPlugin plugin_{connection_};
};

TEST_F(VeskCommandPluginTest, AGetWordComesBackWithItsResultAndTheWord) {
  line_.drive.Memory().SetRam(0x100, "\x34\x12");
  TVeskCommandRecord record = Command(vcGetWord, 0x100);
  Run(record);
  EXPECT_EQ(record.result, 0);
  EXPECT_EQ(record.data, 0x1234u);
  EXPECT_FALSE(plugin_.IsOpen());  // every command opens and closes the plug-in once
  // Code 10h, then the address 0x000100 in three bytes, low byte first. The length 4 keeps the
  // zero bytes.
  EXPECT_EQ(line_.drive.Requests().back(), std::string("\x10\x00\x01\x00", 4));
}

TEST_F(VeskCommandPluginTest, ASetStringIsReadBackByAGetString) {
  TVeskCommandRecord set = Command(vcSetString, 0x400, 0, "TAV", 8);
  Run(set);
  EXPECT_EQ(set.result, 0);
  TVeskCommandRecord get = Command(vcGetString, 0x400, 0, "", 3);
  // The text starts empty, so "TAV" can only come from the drive.
  Run(get);
  EXPECT_EQ(get.result, 0);
  EXPECT_EQ(get.text, "TAV");
}

TEST_F(VeskCommandPluginTest, ARefusedCommandKeepsItsFieldsAndGivesTheStatus) {
  line_.drive.SetRefusedAt(0x11, 1, 5);
  TVeskCommandRecord record = Command(vcSetRamWord, 0x100, 7);
  Run(record);
  EXPECT_EQ(record.result, 5);
  EXPECT_EQ(line_.drive.Memory().Ram(0x100, 2), std::string("\0\0", 2));
}

TEST_F(VeskCommandPluginTest, AnUnknownTypeIsAnErrorAndSendsNothing) {
  TVeskCommandRecord record = Command(9);
  Run(record);
  EXPECT_TRUE(plugin_.HasError());
  EXPECT_EQ(plugin_.ErrorText(), "unknown command");
  EXPECT_TRUE(line_.drive.Requests().empty());
}

}  // namespace
}  // namespace tav
