/*
 * Checks how a storage manager picks a plug-in for a name, finds files, converts between script
 * text and values, and guards its system words against duplicates. The fixture makes a manager of
 * its own with three list plug-ins: two default ones, asked in the order they were added, and one
 * that answers just to its prefix. Their objects are named after the plug-in and the name it
 * received, so a test sees who answered and in what form the name arrived.
 */
#include "script/storage/storage_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "script/values/sl_longint.h"
#include "tests/script/script_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// A storage object that only carries its name.
class TNamedObject : public TSLStorageObject {
 public:
  explicit TNamedObject(std::string name) : name_(std::move(name)) {}
  std::string GetName() const override { return name_; }
  TStorageFormat GetFormat() const override { return sfASCII; }
  void SetFormat(TStorageFormat) override {}
  TSLObject* GetData() override { return nullptr; }
  void SetData(TSLObject*) override {}
  void Read() override {}
  void Write() override {}

 private:
  std::string name_;
};

// Has the names it is given; its objects are named "<prefix>|<name as handed over>".
class TListPlugin : public TStoragePluginInterface {
 public:
  TListPlugin(std::string prefix, std::vector<std::string> names)
      : prefix_(std::move(prefix)), names_(std::move(names)) {}

  bool ObjectExists(const std::string& name) override {
    // An exact comparison: "X/b.stx" is found only because the manager has turned the slash into a
    // backslash before asking.
    return std::find(names_.begin(), names_.end(), name) != names_.end();
  }
  // Makes an object for whatever name it gets, so whether a name exists is decided by ObjectExists
  // alone.
  TRef<TSLStorageObject> GetObject(const std::string& name, TStorageAccess, bool) override {
    return MakeRef<TNamedObject>(prefix_ + "|" + name);
  }
  bool CanCreateObject(const std::string& name) override { return ObjectExists(name); }
  TRef<TSLStorageObject> CreateObject(const std::string& name) override {
    return MakeRef<TNamedObject>(prefix_ + "|new " + name);
  }
  std::string GetPrefix() const override { return prefix_; }

 private:
  std::string prefix_;
  std::vector<std::string> names_;
};

class StorageManagerTest : public ::testing::Test {
 protected:
  // The program folder is a path below folder, so folder has to be declared, and thereby built,
  // before manager.
  StorageManagerTest() : manager(ProgramPath(folder.Path("prog/"))) {
    // Both default plug-ins have "a.stx". This one was added first and therefore wins for a name
    // without a prefix.
    manager.AddPlugin(std::make_unique<TListPlugin>("file://", std::vector<std::string>{"a.stx"}),
                      true);
    manager.AddPlugin(
        std::make_unique<TListPlugin>("archive://", std::vector<std::string>{"a.stx", "X\\b.stx"}),
        true);
    manager.AddPlugin(
        std::make_unique<TListPlugin>("clipboard://", std::vector<std::string>{"cb.data"}), false);
  }

  std::string NameOf(const std::string& name) {
    // GetName returns a copy, so the text stays valid after the temporary reference to the object
    // is gone.
    return manager.GetObjectForReading(name)->GetName();
  }

  test::TTempFolder folder;
  TStorageManager manager;
};

TEST_F(StorageManagerTest, APrefixChoosesThePluginAndDefaultPluginsAreAskedInOrder) {
  EXPECT_EQ(NameOf("archive://X/b.stx"), "archive://|X\\b.stx");
  EXPECT_EQ(NameOf("clipboard://cb.data"), "clipboard://|cb.data");
  EXPECT_EQ(NameOf("a.stx"), "file://|a.stx");
  EXPECT_EQ(NameOf("X\\b.stx"), "archive://|X\\b.stx");
  EXPECT_TRUE(manager.ObjectExists("X/b.stx"));
  EXPECT_FALSE(manager.ObjectExists("file://X\\b.stx"));  // the prefix's plug-in alone answers
  EXPECT_FALSE(manager.ObjectExists("cb.data"));          // not a default plug-in
  EXPECT_EQ(manager.CreateObject("X\\b.stx")->GetName(), "archive://|new X\\b.stx");
  // "c.data" is not in the plug-in's list, so its CanCreateObject would say no. With a prefix the
  // named plug-in is used all the same.
  EXPECT_EQ(manager.CreateObject("clipboard://c.data")->GetName(), "clipboard://|new c.data");
}

TEST_F(StorageManagerTest, NamesNoPluginTakesAreReportedUnchanged) {
  EXPECT_EQ(MessageOf([&] { manager.GetObject("FILE://a.stx", saRead, false); }),
            "TStorageManager.GetObject: object with name 'FILE://a.stx' not found");
  EXPECT_EQ(MessageOf([&] { manager.CreateObject("y/c.stx"); }),
            "TStorageManager.CreateObject: could not create object 'y/c.stx'");
}

TEST_F(StorageManagerTest, FindFileLooksInTheCurrentFolderAndThenAlongTheSearchPath) {
  std::filesystem::create_directories(folder.Path("prog/Archives"));
  std::filesystem::create_directories(folder.Path("work"));
  // "both.stx" lies in the search path and in the current folder, which must win; "only.stx" can
  // be found through the search path alone.
  folder.WriteFile("prog/Archives/both.stx", "");
  folder.WriteFile("prog/Archives/only.stx", "");
  folder.WriteFile("work/both.stx", "");
  manager.AddSearchPath(manager.ProgramFolder() + "Archives\\");
  // The current folder belongs to the whole process, so it is noted here and put back at the end
  // for the tests that follow.
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path("work"));

  std::string path = "unchanged";
  EXPECT_TRUE(manager.FindFile("BOTH.stx", path));
  // The file is found without regard to case, but the path returned keeps the spelling that was
  // asked for.
  EXPECT_EQ(path, CurrentFolder() + "\\BOTH.stx");
  EXPECT_TRUE(manager.FindFile("only.stx", path));
  EXPECT_EQ(path, manager.ProgramFolder() + "Archives\\only.stx");
  // Set back to a known text, to show that a failed search does not touch the caller's variable.
  path = "unchanged";
  EXPECT_FALSE(manager.FindFile("none.stx", path));
  EXPECT_EQ(path, "unchanged");
  // An absolute name is never looked for elsewhere.
  EXPECT_FALSE(manager.FindFile("\\only.stx", path));
  // A full path of the host system is accepted too and comes back in the program's own form.
  EXPECT_TRUE(manager.FindFile(folder.Path("work/both.stx"), path));
  EXPECT_EQ(path, ProgramPath(folder.Path("work/both.stx")));

  std::filesystem::current_path(previous);
}

TEST_F(StorageManagerTest, TextsAndValuesConvertBothWays) {
  // A text without an object gives a null reference and no error.
  EXPECT_EQ(manager.StringToObject("").Get(), nullptr);
  EXPECT_EQ(manager.ObjectToString(MakeRef<TSLLongint>(5).Get()), "5 ");
  const TRef<TSLObject> value = manager.StringToObject("[D /k 1 ] 7");
  // Only the first object of the text is taken; the 7 after the dictionary is dropped.
  EXPECT_EQ(manager.ObjectToString(value.Get()), "[D /k 1 ] ");
  // The place before the comma is empty because this text comes from no file.
  EXPECT_EQ(MessageOf([&] { manager.StringToObject("[A 1"); }),
            "[, 1] Syntax error: illegal nesting (check number of opening and closing square "
            "brackets): '[A' of line 1 is not closed");
  // A text decoded after the syntax error shows that the failure left nothing behind in the
  // manager.
  EXPECT_EQ(manager.ObjectToString(manager.StringToObject("2").Get()), "2 ");
}

TEST_F(StorageManagerTest, SystemWordsAreUnique) {
  manager.AddSystemProcedure("loadclass", MakeRef<TSLLongint>(1).Get());
  // Words are found without regard to case, so spellings that differ just in case are one word.
  EXPECT_TRUE(manager.SystemWords().Exists("LoadClass"));
  // "(no error)" stands for a call that did not throw, so this asks for an error without fixing
  // its text.
  EXPECT_NE(MessageOf([&] { manager.AddSystemProcedure("loadclass", nullptr); }), "(no error)");
}

}  // namespace
}  // namespace tav
