/*
 * Runs small scripts in which one block, usually "look", executes the same name before and after
 * its meaning changes, and compares the printed operand stack. The changes come from dictionary
 * entries, procedure locals, the dictionary stack, an edit of the name itself, or another context
 * running the same block. Results stay on the operand stack between runs of one runner, so later
 * expectations include earlier values.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/values/sl_longint.h"
#include "tests/script/script_runner.h"
#include "tests/script/script_text_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// A name met again and again (here the x inside "look") is looked up once and then reused;
// every change of what it stands for must still be seen at its next use.

TEST(NameLookupTest, ANameSeesEntriesAddedAndRemovedAboveWhereItWasFound) {
  test::TScriptRunner runner;
  runner.Define("x", "1");
  runner.Define("look", "[B x ]");
  runner.Define("d", "[D ]");
  runner.Context().PushDictionary(&As<TSLDictionary>(runner.Global().GetObjWithName("d")));
  // d lies above Global, so its x hides the 1 until it is deleted; deleting /X removes x, as names
  // ignore case.
  EXPECT_EQ(runner.Run("[B look d /x 2 put look d /X del look ]"), "1 2 1");
}

TEST(NameLookupTest, ANameSeesProcedureLocalsOnlyWhileTheProcedureRuns) {
  test::TScriptRunner runner;
  runner.Define("x", "1");
  runner.Define("out", "[A ]");
  runner.Define("look", "[B out x add ]");
  runner.Define("p", "[P [A /x ] look [A ] ]");
  EXPECT_EQ(runner.Run("[B look 5 p look 3 [B 7 p ] repeat look out ]"), "[A 1 5 1 7 7 7 1 ]");
}

TEST(NameLookupTest, ANameSeesTheDictionaryStackChangeUnderIt) {
  test::TScriptRunner runner;
  runner.Define("x", "1");
  runner.Define("look", "[B x ]");
  EXPECT_EQ(runner.Run("[B look ]"), "1");
  runner.Context().PushDictionary(&As<TSLDictionary>(test::DecodeText("[D /x 2 ]").Get()));
  // The 1 is left from the first run; only the 2 is new.
  EXPECT_EQ(runner.Run("[B look ]"), "1 2");
  runner.Context().DictionaryStack().Pop(false);
  EXPECT_EQ(runner.Run("[B look ]"), "1 2 1");
}

TEST(NameLookupTest, ARenamedNameIsLookedUpAfresh) {
  test::TScriptRunner runner;
  runner.Define("x", "1");
  runner.Define("y", "2");
  runner.Define("code", "[A [B x ] ]");
  // Element 0 of the inner block is the name x itself; "assign" turns it into y in place, so the
  // same block then gives 2.
  EXPECT_EQ(runner.Run("[B code 0 get exec code 0 get 0 get /y assign pop code 0 get exec ]"),
            "1 2");
}

TEST(NameLookupTest, ContextsRunningOneBlockEachFindTheirOwnDefinitions) {
  test::TScriptRunner first;
  test::TScriptRunner second;
  first.Define("x", "1");
  second.Define("x", "2");
  const TRef<TSLObject> block = test::DecodeText("[B x ]");
  first.Context().PushBlock(&As<TSLBlock>(block.Get()));
  EXPECT_EQ(first.RunToEnd(), "1");
  second.Context().PushBlock(&As<TSLBlock>(block.Get()));
  EXPECT_EQ(second.RunToEnd(), "2");
  // Back in the first context, the block must not reuse what it found in the second.
  first.Context().PushBlock(&As<TSLBlock>(block.Get()));
  EXPECT_EQ(first.RunToEnd(), "1 1");
}

TEST(NameLookupTest, TheDictionaryStackTakesDictionariesOnly) {
  test::TScriptRunner runner;
  TContextStackInterface& dictionaries = runner.Context().DictionaryStack();
  const auto number = MakeRef<TSLLongint>(1);
  EXPECT_EQ(test::MessageOf([&] { dictionaries.Push(number.Get()); }), "Invalid class typecast");
  EXPECT_EQ(test::MessageOf([&] { dictionaries.Put(0, number.Get()); }), "Invalid class typecast");
  // Neither failed call changed the count a new runner starts with.
  EXPECT_EQ(dictionaries.GetCount(), 3);
}

}  // namespace
}  // namespace tav
