/*
 * Covers TSLDictionary, an ordered collection whose names are looked up without regard to case.
 * The fixture's dictionary has one value of each simple class and one absent value, and the tests
 * read, change, compare, encode and misuse it. The decoding tests feed alternating names and
 * values through TListCompData, and the last test repeats adding and removing with a thousand
 * names. Failures are compared by their full message, and several tests also check that a refused
 * call left the entries alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/composites/sl_array.h"
#include "script/values/sl_boolean.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "tests/script/script_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// The names of a dictionary in order, joined by blanks.
std::string Names(const TSLNamedCollection& collection) {
  std::string names;
  for (int32_t i = 0; i < collection.GetCount(); ++i)
    names += (i ? " " : "") + collection.NameAt(i);
  return names;
}

// A dictionary holding s 'text', n 3, r 1.5, b true and an absent value under a.
class DictionaryTest : public ::testing::Test {
 protected:
  // The order of these calls fixes the indexes used in the tests: s 0, n 1, r 2, b 3, a 4.
  void SetUp() override {
    dictionary->SetString("s", "text");
    dictionary->SetInteger("n", 3);
    dictionary->SetReal("r", 1.5);
    dictionary->SetBoolean("b", true);
    dictionary->AddObject("a", nullptr);
  }

  TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
};

TEST_F(DictionaryTest, NamesCompareWithoutRegardToCaseAndKeepTheirOrder) {
  EXPECT_TRUE(dictionary->Exists("S"));
  EXPECT_EQ(dictionary->IndexOf("R"), 2);
  EXPECT_EQ(dictionary->GetInteger("N"), 3);
  EXPECT_EQ(Names(*dictionary), "s n r b a");
  // A name that differs only in case is a duplicate, and the refused call must not add an entry.
  EXPECT_EQ(MessageOf([&] { dictionary->AddObject("N", MakeRef<TSLLongint>(1).Get()); }),
            "TSLDictionary.AddObject: object with name 'N' already exists");
  EXPECT_EQ(dictionary->GetCount(), 5);
}

TEST_F(DictionaryTest, TypedGettersHaveNoDefaults) {
  EXPECT_EQ(dictionary->GetString("s"), "text");
  EXPECT_EQ(dictionary->GetReal("r"), 1.5);
  EXPECT_TRUE(dictionary->GetBoolean("b"));
  // A getter takes just its own class: nothing is converted, not even an integer to a real. A
  // missing name and a name with an absent value raise different messages, and the latter repeats
  // the name as the caller spelled it.
  const struct {
    const char* name;
    std::function<void()> get;
    const char* message;
  } cases[] = {
      {"missing name", [&] { dictionary->GetInteger("x"); },
       "TSLDictionary error: no object named x"},
      {"integer read as real", [&] { dictionary->GetReal("n"); }, "Invalid class typecast"},
      {"real read as integer", [&] { dictionary->GetInteger("r"); }, "Invalid class typecast"},
      {"text read as boolean", [&] { dictionary->GetBoolean("s"); }, "Invalid class typecast"},
      {"boolean read as text", [&] { dictionary->GetString("b"); }, "Invalid class typecast"},
      {"absent value", [&] { dictionary->GetInteger("a"); },
       "TSLDictionary.GetInteger: object with name 'a' is absent"},
      {"absent value as text", [&] { dictionary->GetString("A"); },
       "TSLDictionary.GetString: object with name 'A' is absent"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.get), c.message) << c.name;
}

TEST_F(DictionaryTest, SettersChangeAValueOfTheSameClassInPlace) {
  // The pointer is kept to show that the setter changes the existing object. Replacing the entry
  // would give the same number from GetInteger but leave other holders with the old value.
  TSLObject* number = dictionary->GetObjWithName("n");
  dictionary->SetInteger("N", 5);
  EXPECT_EQ(dictionary->GetObjWithName("n"), number);
  EXPECT_EQ(As<TSLLongint>(number).Value(), 5);  // every holder sees the change
  TSLObject* text = dictionary->GetObjWithName("s");
  dictionary->SetString("s", "other");
  EXPECT_EQ(As<TSLString>(text).Value(), "other");
  dictionary->SetReal("r", 2.5);
  dictionary->SetBoolean("b", false);
  EXPECT_EQ(dictionary->GetReal("r"), 2.5);
  EXPECT_FALSE(dictionary->GetBoolean("b"));
  // For an unknown name the setter adds an entry at the end.
  dictionary->SetInteger("new", 1);
  EXPECT_EQ(Names(*dictionary), "s n r b a new");
}

TEST_F(DictionaryTest, SettersRefuseAValueOfAnotherClassAndLeaveTheEntry) {
  const int32_t live = RefObjManager.LiveObjects();
  // When the entry has another class, the setter falls back to storing a new object under the
  // name, and that is refused because the name is taken. An absent value has no class to match, so
  // it cannot be filled this way either.
  const struct {
    const char* name;
    std::function<void()> set;
    const char* message;
  } cases[] = {
      {"integer over real", [&] { dictionary->SetInteger("r", 3); },
       "TSLDictionary.SetObjWithName: object with name 'r' already exists"},
      {"real over integer", [&] { dictionary->SetReal("n", 3.0); },
       "TSLDictionary.SetObjWithName: object with name 'n' already exists"},
      {"text over absent", [&] { dictionary->SetString("a", "x"); },
       "TSLDictionary.SetObjWithName: object with name 'a' already exists"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.set), c.message) << c.name;
  EXPECT_EQ(dictionary->GetReal("r"), 1.5);
  EXPECT_EQ(dictionary->GetInteger("n"), 3);
  EXPECT_EQ(RefObjManager.LiveObjects(), live);  // the refused values were freed
}

TEST_F(DictionaryTest, MisuseRaisesTheClassesTexts) {
  const TRef<TSLObject> x = MakeRef<TSLLongint>(1);
  // Values can be read by position, but entries cannot be set, inserted, deleted or counted down
  // by position, since that would bypass the names. SetObjWithName likewise adds new names only
  // and does not replace an existing value.
  const struct {
    const char* name;
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {"set existing name", [&] { dictionary->SetObjWithName("S", x.Get()); },
       "TSLDictionary.SetObjWithName: object with name 'S' already exists"},
      {"remove missing name", [&] { dictionary->RemoveObjWithName("x"); },
       "TSLDictionary.RemoveObject: no object found with name 'x'"},
      {"remove object missing", [&] { dictionary->RemoveObject("x"); },
       "TSLDictionary.RemoveObject: object with name 'x' not found"},
      {"get object missing", [&] { dictionary->GetObjWithName("x"); },
       "TSLDictionary error: no object named x"},
      {"object below zero", [&] { dictionary->GetObjAtIndex(-1); },
       "TSLDictionary.GetObjAtIndex: index (-1) out of bounds (5)"},
      {"object at count", [&] { dictionary->GetObjAtIndex(5); },
       "TSLDictionary.GetObjAtIndex: index (5) out of bounds (5)"},
      {"name at count", [&] { dictionary->GetNameAtIndex(5); },
       "TSLDictionary.GetNameAtIndex: index (5) out of bounds (5)"},
      {"set count", [&] { dictionary->SetCount(1); },
       "TSLDictionary.SetCount: not allowed in named collection"},
      {"set at index", [&] { dictionary->SetObjAtIndex(0, x.Get()); },
       "TSLDictionary.SetObjAtIndex: not allowed in named collection"},
      {"insert at index", [&] { dictionary->InsObjAtIndex(0, x.Get()); },
       "TSLDictionary.InsObjAtIndex: not allowed in named collection"},
      {"delete at index", [&] { dictionary->DelObjAtIndex(0); },
       "TSLDictionary.DelObjAtIndex: not allowed in named collection"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf(c.action), c.message) << c.name;
    // The names are checked after each case, so a call that raises too late, after changing
    // something, is noticed.
    EXPECT_EQ(Names(*dictionary), "s n r b a") << c.name;
  }
}

TEST_F(DictionaryTest, RemovingReleasesTheValueAndKeepsTheOrderOfTheRest) {
  // This reference keeps the object alive after its removal, so its count can still be read: 2
  // with the entry, 1 without.
  const TRef<TSLObject> number = dictionary->GetObjWithName("n");
  EXPECT_EQ(number->RefCount(), 2);
  dictionary->RemoveObject("N");
  EXPECT_EQ(number->RefCount(), 1);
  EXPECT_EQ(Names(*dictionary), "s r b a");
  // The search goes by object, not by value, and no longer finds the removed one.
  EXPECT_EQ(dictionary->IndexOfObject(number.Get()), -1);
  dictionary->Clear();
  EXPECT_EQ(dictionary->GetCount(), 0);
}

TEST_F(DictionaryTest, AssignmentCopiesDeeplyAndSurvivesItself) {
  dictionary->SetName("cfg");
  dictionary->RemoveObject("a");  // an absent value cannot be compared
  const TRef<TSLDictionary> copy = dictionary->Copy();
  EXPECT_EQ(copy->Name(), "cfg");
  EXPECT_TRUE(copy->IsEqual(dictionary.Get()));
  // Equal contents in a different object show that the values were copied and not shared.
  EXPECT_NE(copy->GetObjWithName("s"), dictionary->GetObjWithName("s"));
  // Assigning to itself must not clear the entries before they have been copied. The earlier copy
  // serves as the reference for what they were.
  dictionary->AssignObject(dictionary.Get());
  EXPECT_TRUE(copy->IsEqual(dictionary.Get()));
  EXPECT_EQ(MessageOf([&] { dictionary->AssignObject(MakeRef<TSLArray>().Get()); }),
            "Invalid class typecast");
}

// Equality is stricter than lookup. The same pairs in another order are different, and so are
// names that differ only in case, although "A" would find the entry "a".
TEST_F(DictionaryTest, EqualityCountsOrderAndTheCaseOfNames) {
  const auto build = [](std::vector<std::pair<std::string, int>> pairs) {
    auto d = MakeRef<TSLDictionary>();
    for (const auto& [name, value] : pairs) d->SetInteger(name, value);
    return d;
  };
  const TRef<TSLDictionary> ab = build({{"a", 1}, {"b", 2}});
  EXPECT_TRUE(ab->IsEqual(build({{"a", 1}, {"b", 2}}).Get()));
  EXPECT_FALSE(ab->IsEqual(build({{"b", 2}, {"a", 1}}).Get()));
  EXPECT_FALSE(ab->IsEqual(build({{"A", 1}, {"b", 2}}).Get()));
  EXPECT_FALSE(ab->IsEqual(build({{"a", 1}, {"b", 3}}).Get()));
  EXPECT_FALSE(ab->IsEqual(build({{"a", 1}}).Get()));
  // Even a comparison with itself goes through the entries, so it raises at the absent value under
  // index 4.
  EXPECT_EQ(MessageOf([&] { dictionary->IsEqual(dictionary.Get()); }),
            "TSLDictionary.IsEqual: object at index 4 is absent");
}

TEST_F(DictionaryTest, ContentsAreWrittenAsLiteralNamesAndValuesInOrder) {
  test::TRecordingEncoder encoder;
  dictionary->EncodeContents(encoder);
  // Each entry gives two calls, a literal name with its slash and then the value. The absent value
  // is written as @0, so names and values stay paired.
  EXPECT_EQ(encoder.calls, (std::vector<std::string>{
                               "ident /s", "string text", "ident /n", "integer 3", "ident /r",
                               "real 1.5", "ident /b", "boolean #1", "ident /a", "object @0"}));
  EXPECT_EQ(dictionary->GetCompositeType(), 'D');
  EXPECT_EQ(dictionary->CreateInstance()->ClassName(), "TSLDictionary");
}

// Names are literal unless asked otherwise; an executable one is refused as a key.
TRef<TSLObject> Name(const char* name, bool executable = false) {
  return MakeRef<TSLIdent>(name, executable);
}
TRef<TSLObject> IntValue(int64_t value) { return MakeRef<TSLLongint>(value); }

TEST(DictionaryDecodeTest, TakesPairsOfLiteralNamesAndValues) {
  const TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
  // The contents are flat, with names at even positions and values at odd ones. The text order b,
  // a becomes the order of the dictionary.
  test::TListCompData contents({Name("b"), IntValue(1), Name("a"), IntValue(2)});
  dictionary->DecodeContents(contents);
  EXPECT_EQ(Names(*dictionary), "b a");
  EXPECT_EQ(dictionary->GetInteger("a"), 2);
}

TEST(DictionaryDecodeTest, RefusesBadKeysWithTheirPosition) {
  using test::OnLine;
  // The index in a message counts the objects from 0, keys and values together, so the second key
  // has index 2. Position details appear only if the key carries a line; otherwise the text ends
  // after "dictionary ". For an odd count the line is that of the first object. The repeated key
  // passes these checks and is caught by AddObject, as "A" and "a" are the same name.
  const struct {
    const char* name;
    std::vector<TRef<TSLObject>> contents;
    const char* message;
  } cases[] = {
      {"executable key", {Name("a", true), IntValue(1)}, "executable key 'a' in dictionary "},
      {"the first bad key is reported",
       {IntValue(0), IntValue(1), OnLine(Name("k", true), 4), IntValue(1)},
       "illegal key (TSLLongint) in dictionary "},
      {"executable key on a line",
       {OnLine(Name("k", true), 4), IntValue(1)},
       "executable key 'k' in dictionary at line 4 and index 0"},
      {"number as key on a line",
       {Name("a"), IntValue(1), OnLine(IntValue(7), 3), IntValue(1)},
       "illegal key (TSLLongint) in dictionary at line 3 and index 2"},
      {"absent key", {nullptr, IntValue(1)}, "illegal key (absent) in dictionary "},
      {"odd count", {Name("a"), IntValue(1), Name("b")}, "odd number of objects in dictionary "},
      {"odd count from a line",
       {OnLine(Name("a"), 2), IntValue(1), Name("b")},
       "odd number of objects in dictionary starting at line 2 "},
      {"key twice",
       {Name("a"), IntValue(1), Name("A"), IntValue(2)},
       "TSLDictionary.AddObject: object with name 'A' already exists"},
  };
  for (const auto& c : cases) {
    // A failed decode may leave entries behind, so each case starts with an empty dictionary.
    const TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
    test::TListCompData contents(c.contents);
    EXPECT_EQ(MessageOf([&] { dictionary->DecodeContents(contents); }), c.message) << c.name;
  }
}

TEST(LargeDictionaryTest, FindsEveryNameAfterAddingAndRemoving) {
  const TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
  for (int i = 0; i < 1000; ++i) dictionary->SetInteger("Key" + std::to_string(i), i);
  // Each third name goes, from 0 to 999, which is 334 of them and leaves 666. The other spelling
  // makes the removal depend on the lookup ignoring case.
  for (int i = 0; i < 1000; i += 3) dictionary->RemoveObject("KEY" + std::to_string(i));
  // Key0 was removed just before, so this adds a new entry at the end and does not change an old
  // one.
  dictionary->SetInteger("key0", -1);
  int32_t expected_index = 0;
  for (int i = 1; i < 1000; ++i) {
    const std::string name = "kEy" + std::to_string(i);
    if (i % 3 == 0) {
      EXPECT_FALSE(dictionary->Exists(name)) << name;
      continue;
    }
    // The remaining names must have closed up without changing their order. Key1 is at 0, Key2 at
    // 1 and Key4 at 2, so the expected index moves on only for names that still exist.
    EXPECT_EQ(dictionary->IndexOf(name), expected_index++) << name;
    EXPECT_EQ(dictionary->GetInteger(name), i);
  }
  // The loop has counted 666 names, at indexes 0 to 665, so the name added again is at 666.
  EXPECT_EQ(dictionary->IndexOf("KEY0"), expected_index);
  EXPECT_EQ(MessageOf([&] { dictionary->AddObject("key1", nullptr); }),
            "TSLDictionary.AddObject: object with name 'key1' already exists");
  // Reserving room must not change the number of entries, which is 666 + 1 = 667.
  dictionary->SetCapacity(5000);
  EXPECT_EQ(dictionary->GetCount(), expected_index + 1);
}

}  // namespace
}  // namespace tav
