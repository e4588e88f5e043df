/*
 * Checks the words that define, look up and remove names, and those that push and pop
 * dictionaries. An unprefixed name goes to the dictionary on top of the dictionary stack, while a
 * prefix such as "Global:" picks a namespace wherever the script stands. Definitions passed to
 * ExpectWordCases live in Global, so scripts can reach them both ways.
 */
#include <gtest/gtest.h>

#include "tests/script/script_runner.h"
#include "tests/script/word_cases.h"

namespace tav {
namespace {

using test::Caught;
using test::ExpectWordCases;

// With "[D ] begin" the definition lands in that dictionary and is out of reach after end. A
// procedure has a dictionary of its own in the same way: gknown finds /local while the procedure
// runs, but not after exec. Defining a name again replaces its value.
TEST(NameProceduresTest, DefDefinesInTheTopDictionaryOrWhereAPrefixedNameBelongs) {
  ExpectWordCases(
      {
          {"/x 5 def x", "5"},
          {"/x 5 def /x 6 def x", "6"},
          {"/a.b 5 def currentdict /a.b get", "5"},  // a dot without a prefix is part of the name
          {"/Global:y 5 def Global:y", "5"},
          {"/Global:cfg.k 5 def cfg", "[D /k 5 ]"},
          {"/Global:cfg.k 5 def /Global:cfg.k 6 def cfg", "[D /k 6 ]"},
          {"/Global:cfg.Global:k 5 def Global:k cfg", "5 [D ]"},  // a second prefix counts
          {"/Create:made 5 def Create:made", "5"},
          {"'x' 5 def", "error: Invalid class typecast"},
          {"[D ] begin /x 5 def currentdict end x", "error: object with name 'x' not found"},
          {"[D ] begin /x 5 def currentdict end", "[D /x 5 ]"},
          {"[P [A ] /local 5 def [A /local ] ] exec /local gknown", "5 #0"},
          {"[P [A ] /local 5 def /seen /local gknown def [A /seen ] ] exec", "#1"},
      },
      {{"cfg", "[D ]"}});
  // In the printed string @' is an escaped quote, so the message itself reads namespace 'Nope:y'
  // not found.
  EXPECT_EQ(Caught("/Nope:y 5 def"), "'namespace @'Nope:y@' not found'");
  EXPECT_EQ(Caught("/Global:nope.y 5 def"), "'namespace @'Global:nope.y@' not found'");
}

// The 1 below the operands of def must survive the error, and Global must stay empty.
TEST(NameProceduresTest, DefWithAnUnknownNamespaceTakesBothOperandsAndDefinesNothing) {
  test::TScriptRunner runner;
  EXPECT_EQ(runner.Run("[B 1 /Nope:y 5 def ]"), "error: namespace 'Nope:y' not found");
  EXPECT_EQ(runner.Operands(), "1");
  EXPECT_EQ(runner.Global().GetCount(), 0);
}

// Names match without regard to case. undef ignores a missing name and also takes a string,
// whereas known insists on a name. A new namespace is reached by its prefix alone: after "/Mine:x
// 5 def", gknown does not find plain /x.
TEST(NameProceduresTest, KnownUndefAndNamespaces) {
  ExpectWordCases(
      {
          {"dict /A known dict /b known", "#1 #0"},
          {"dict 'a' known", "error: Invalid class typecast"},
          {"dict /a undef dict", "[D ]"},
          {"dict 'A' undef dict", "[D ]"},
          {"dict /zz undef dict", "[D /a 1 ]"},
          {"/dict gknown /nothing gknown /add gknown", "#1 #0 #1"},
          {"/Global:dict.a gknown /Global:dict.b gknown /Nope:a gknown", "#1 #0 #0"},
          {"'System' nknown 'global' nknown 'Nope' nknown", "#1 #1 #0"},
          {"'Mine' cnamespace 'Mine' nknown", "#1"},
          {"'Mine' cnamespace /Mine:x 5 def Mine:x /x gknown", "5 #0"},
          {"'Global' cnamespace",
           "error: TSLDictionary.AddObject: object with name 'Global' already exists"},
      },
      {{"dict", "[D /a 1 ]"}});
}

// end removes what begin pushed but refuses to go below the base dictionaries, so the second end
// in "dict begin end end" fails.
TEST(NameProceduresTest, BeginEndAndCurrentdict) {
  ExpectWordCases(
      {
          {"dict begin a end", "1"},
          {"dict begin currentdict end currentdict /a known", "[D /a 1 ] #0"},
          {"5 begin", "error: Invalid class typecast"},
          {"end", "error: tried to delete global dictionary"},
          {"dict begin end end", "error: tried to delete global dictionary"},
      },
      {{"dict", "[D /a 1 ]"}});
  test::TScriptRunner runner;
  EXPECT_EQ(runner.Run("[B end ]"), "error: tried to delete global dictionary");
  // The refused end must leave the three base dictionaries in place.
  EXPECT_EQ(runner.Context().DictionaryStack().GetCount(), 3);
}

}  // namespace
}  // namespace tav
