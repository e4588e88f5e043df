/*
 * Lays one settings dictionary over another and compares the outcome as text. Both are parsed from
 * script text and printed again through the global StorageManager, so the fixture creates it
 * before each test and deletes it afterwards, when the test's own references are gone.
 */
#include "app/settings/settings_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"

namespace tav {
namespace {

class SettingsOverlayTest : public testing::Test {
 protected:
  SettingsOverlayTest() { CreateStorageManager(); }
  ~SettingsOverlayTest() override {
    delete StorageManager;
    StorageManager = nullptr;
  }

  static TRef<TSLDictionary> Settings(const std::string& text) {
    return &As<TSLDictionary>(StorageManager->StringToObject(text).Get());
  }
  static std::string Text(const TSLObject& value) { return StorageManager->ObjectToString(&value); }
};

// Dictionaries merge at every depth; a value of any other kind, an array among them, replaces
// whatever stood under its name.
TEST_F(SettingsOverlayTest, MergesDictionariesAtEveryDepthAndReplacesEverythingElse) {
  const TRef<TSLDictionary> base = Settings(
      "[D /Login [D /Profiles [D /Drive [D /Port 'COM1' /Speed 9600 ] ] /Id 'x' ] "
      "/Ports [A 'COM1' 'COM2' ] /Level 5 ]");
  const TRef<TSLDictionary> over = Settings(
      "[D /Login [D /Profiles [D /Drive [D /Port 'COM3' ] ] /Id [D /Name 'y' ] ] "
      "/Ports [A 'CAN' ] /Added 'new' ]");
  // Speed survives because only Port is overlaid, while Ports loses both old elements. The
  // expected text also fixes the order: a replaced value moves to the end of its dictionary, as
  // Port does behind Speed, and a merged one such as Login keeps its place.
  OverlaySettings(*base, *over);
  EXPECT_EQ(Text(*base),
            "[D /Login [D /Profiles [D /Drive [D /Speed 9600 /Port 'COM3' ] ] /Id [D /Name 'y' ] ] "
            "/Level 5 /Ports [A 'CAN' ] /Added 'new' ] ");
}

// View exists on both sides and is merged; Ports comes from the overlay alone. Were its dictionary
// shared instead of copied, setting COM1 to 'b' would show in the overlay.
TEST_F(SettingsOverlayTest, AChangeOfTheResultLeavesTheOverlayAsItWas) {
  const TRef<TSLDictionary> base = Settings("[D /View [D /Mode 'HEX' ] ]");
  const TRef<TSLDictionary> over = Settings("[D /View [D /Mode 'DEC' ] /Ports [D /COM1 'a' ] ] ");
  OverlaySettings(*base, *over);
  As<TSLDictionary>(base->GetObjWithName("View")).SetString("Mode", "BIN");
  As<TSLDictionary>(base->GetObjWithName("Ports")).SetString("COM1", "b");
  EXPECT_EQ(Text(*over), "[D /View [D /Mode 'DEC' ] /Ports [D /COM1 'a' ] ] ");
}

}  // namespace
}  // namespace tav
