#include <gtest/gtest.h>

#include <map>

#include "runtime/clipboard.h"
#include "script/storage/clipboard_storage_plugin.h"
#include "script/storage/sl_clipboard_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/script/storage_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// The clipboard of an application, kept in the test.
class TTestClipboard : public TClipboard {
 public:
  void Clear() override { formats.clear(); }
  void SetData(const std::string& format, const std::string& bytes) override {
    // Replaces everything held before, so setting text also removes a script value, and the other
    // way round.
    formats = {{format, bytes}};
  }
  bool HasFormat(const std::string& format) const override { return formats.contains(format); }
  std::string GetData(const std::string& format) const override {
    return HasFormat(format) ? formats.at(format) : std::string();
  }
  void SetText(const std::string& text) override { SetData("text", text); }
  bool HasText() const override { return HasFormat("text"); }
  std::string Text() const override { return GetData("text"); }

  std::map<std::string, std::string> formats;
};

class ClipboardStorageTest : public ::testing::Test {
 protected:
  // The clipboard is registered by address and the destructor takes it back before the members go,
  // so no pointer to a destroyed clipboard stays behind for the next test.
  ClipboardStorageTest() { SetClipboard(&clipboard); }
  ~ClipboardStorageTest() override { SetClipboard(nullptr); }

  test::TStorageSetup setup;
  TTestClipboard clipboard;
};

TEST_F(ClipboardStorageTest, AValueWrittenIsReadBackAsItWas) {
  const TRef<TSLStorageObject> out = StorageManager->CreateObject("clipboard://cb.data");
  out->SetData(StorageManager->StringToObject("[D /k [A 1 'two' ] ]").Get());
  out->Write();
  // The text has 21 characters and is followed by a zero that belongs to the data, hence the
  // length of 22. The map comparison also shows that no second format is set.
  EXPECT_EQ(clipboard.formats,
            (std::map<std::string, std::string>{
                {"RudodidIzu UVH", std::string("[D /k [A 1 'two' ] ] \0", 22)}}));
  EXPECT_TRUE(StorageManager->ObjectExists("clipboard://cb.data"));
  const TRef<TSLStorageObject> in = StorageManager->GetObjectForReading("clipboard://cb.data");
  EXPECT_EQ(StorageManager->ObjectToString(in->GetData()), "[D /k [A 1 'two' ] ] ");
  EXPECT_EQ(in->GetName(), "cb.data");
}

TEST_F(ClipboardStorageTest, TheTextEndsAtItsZero) {
  // The bytes after the zero would be an array that is not closed, so reading on past it would
  // raise a syntax error.
  clipboard.SetData("RudodidIzu UVH", std::string("5 \0[A", 5));
  const TRef<TSLStorageObject> in = StorageManager->GetObjectForReading("clipboard://cb.data");
  EXPECT_EQ(StorageManager->ObjectToString(in->GetData()), "5 ");
}

// The name is compared exactly, including its case, unlike the names of files and archive entries.
// The clipboard is filled first, so a refusal can only come from the name.
TEST_F(ClipboardStorageTest, OnlyTheOneNameIsTaken) {
  TClipboardStoragePlugin plugin;
  clipboard.SetData("RudodidIzu UVH", std::string("5 \0", 3));
  for (const std::string name : {"CB.DATA", "cb.dat", "x\\cb.data"}) {
    EXPECT_FALSE(plugin.ObjectExists(name)) << name;
    EXPECT_FALSE(plugin.CanCreateObject(name)) << name;
    EXPECT_EQ(
        MessageOf([&] { plugin.CreateObject(name); }),
        "TClipboardStoragePlugin.CreateObject: can not create object with name '" + name + "'");
    EXPECT_EQ(MessageOf([&] { plugin.GetObjectForReading(name); }),
              "TClipboardStoragePlugin error: no object named " + name + " found");
  }
  EXPECT_FALSE(StorageManager->ObjectExists("cb.data"));  // not for plain names
}

TEST_F(ClipboardStorageTest, AnEmptyClipboardAndEncipheringAreRefused) {
  // This is valid script text, but it is held as plain text and not in the format of script
  // values, so the clipboard counts as empty.
  clipboard.SetText("[A ]");
  EXPECT_FALSE(StorageManager->ObjectExists("clipboard://cb.data"));
  // An object can be created while there is nothing to read; just its Read fails.
  const TRef<TSLStorageObject> storage = StorageManager->CreateObject("clipboard://cb.data");
  EXPECT_EQ(MessageOf([&] { storage->Read(); }),
            "TSLClipboardStorageObject.Read: clipboard is empty");
  EXPECT_EQ(MessageOf([&] { storage->SetFormat(sfEASCII); }),
            "TSLClipboardStorageObject.SetFormat: format sfEASCII is currently not supported");
  // The refused format leaves the object usable, with the plain format still accepted.
  storage->SetFormat(sfASCII);
  EXPECT_EQ(storage->GetFormat(), sfASCII);
  // The clipboard is looked up when writing and not kept from the creation of the object, so
  // taking it away now is noticed.
  SetClipboard(nullptr);
  EXPECT_EQ(MessageOf([&] { storage->Write(); }),
            "TSLClipboardStorageObject.Write: there is no clipboard");
}

}  // namespace
}  // namespace tav
