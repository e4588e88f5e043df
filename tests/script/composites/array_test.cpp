/*
 * Exercises the list composites of the script language: arrays, stacks, blocks and procedures. The
 * tests build lists with ListOf, act on them, and compare either the digits given by Integers or
 * the exception text given by MessageOf. Much of the code checks reference counts, because a list
 * shares its elements with other holders while copying and assignment make new ones. The stack
 * tests depend on a reversed index, where 0 is the top although the top is the entry pushed last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"
#include "script/composites/sl_procedure.h"
#include "script/composites/sl_stack.h"
#include "script/values/sl_string.h"
#include "tests/script/script_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

TRef<TSLObject> Int(int64_t value) { return MakeRef<TSLLongint>(value); }

// Each element is added by its raw pointer and the list takes a reference of its own, so the
// temporaries passed in may go away afterwards. A null TRef becomes an absent entry.
template <class T = TSLArray>
TRef<T> ListOf(const std::vector<TRef<TSLObject>>& elements) {
  auto list = MakeRef<T>();
  for (const TRef<TSLObject>& element : elements) list->Add(element.Get());
  return list;
}

// The integers of a list in index order, "-" for an absent element.
std::string Integers(const TSLCollection& list) {
  std::string text;
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const TSLObject* element = list.GetObjAtIndex(i);
    // The numbers are joined without a separator, so the tests keep to single digits. An element
    // of another class makes the cast raise.
    text += element ? std::to_string(As<TSLLongint>(element).Value()) : "-";
  }
  return text;
}

TEST(ArrayTest, IndexRulesAndTheirRangeErrors) {
  // A fresh list is built for each case, because the actions change it.
  const auto three = [] { return ListOf({Int(1), Int(2), Int(3)}); };
  const TRef<TSLObject> x = Int(9);
  // Setting and inserting accept the indexes 0 to count, where count itself appends: index 3 on
  // "123" gives "1239". Deleting and fetching stop at count - 1. After a refused call the list
  // must be as it was, which the last column checks with "123".
  const struct {
    const char* name;
    std::function<void(TSLArray&)> action;
    const char* message;
    const char* after;
  } cases[] = {
      {"set at count appends", [&](TSLArray& a) { a.SetObjAtIndex(3, x.Get()); }, "(no error)",
       "1239"},
      {"set replaces", [&](TSLArray& a) { a.SetObjAtIndex(1, x.Get()); }, "(no error)", "193"},
      {"set beyond count", [&](TSLArray& a) { a.SetObjAtIndex(4, x.Get()); },
       "TSLArray.SetObjAtIndex: index (4) out of bounds (3)", "123"},
      {"set below zero", [&](TSLArray& a) { a.SetObjAtIndex(-1, x.Get()); },
       "TSLArray.SetObjAtIndex: index (-1) out of bounds (3)", "123"},
      {"insert at count appends", [&](TSLArray& a) { a.InsObjAtIndex(3, x.Get()); }, "(no error)",
       "1239"},
      {"insert before the first", [&](TSLArray& a) { a.InsObjAtIndex(0, x.Get()); }, "(no error)",
       "9123"},
      {"insert below zero", [&](TSLArray& a) { a.InsObjAtIndex(-1, x.Get()); },
       "TSLArray.InsObjAtIndex: index (-1) out of bounds (3)", "123"},
      {"insert beyond count", [&](TSLArray& a) { a.InsObjAtIndex(4, x.Get()); },
       "TSLArray.InsObjAtIndex: index (4) out of bounds (3)", "123"},
      {"delete", [&](TSLArray& a) { a.DelObjAtIndex(0); }, "(no error)", "23"},
      {"delete at count", [&](TSLArray& a) { a.DelObjAtIndex(3); },
       "TSLArray.DelObjAtIndex: index (3) out of bounds (3)", "123"},
      {"fetch at count", [&](TSLArray& a) { a.GetObjAtIndex(3); },
       "TSLArray.ObjectAtIndex: no object to fetch at index 3", "123"},
      {"fetch below zero", [&](TSLArray& a) { a.GetObjAtIndex(-1); },
       "TSLArray.ObjectAtIndex: no object to fetch at index -1", "123"},
      {"grow with absent entries", [&](TSLArray& a) { a.SetCount(5); }, "(no error)", "123--"},
      {"shrink from the end", [&](TSLArray& a) { a.SetCount(1); }, "(no error)", "1"},
      {"negative count", [&](TSLArray& a) { a.SetCount(-1); },
       "TSLArray.SetCount: count (-1) is negative", "123"},
      {"clear", [&](TSLArray& a) { a.Clear(); }, "(no error)", ""},
  };
  for (const auto& c : cases) {
    const TRef<TSLArray> array = three();
    // MessageOf yields "(no error)" when the action raises nothing, so one comparison serves both
    // outcomes.
    EXPECT_EQ(MessageOf([&] { c.action(*array); }), c.message) << c.name;
    EXPECT_EQ(Integers(*array), c.after) << c.name;
  }
}

TEST(ArrayTest, EveryEntryHoldsOneReferenceOnItsElement) {
  const TRef<TSLObject> x = Int(1);
  const TRef<TSLArray> array = MakeRef<TSLArray>();
  array->Add(x.Get());
  array->Add(x.Get());
  // One reference belongs to x in this test and one to each of the two entries, although both hold
  // the same object.
  EXPECT_EQ(x->RefCount(), 3);
  // Storing an object over itself must not release it before it is taken again, and the count must
  // not drift.
  array->SetObjAtIndex(0, x.Get());  // stored over itself
  EXPECT_EQ(x->RefCount(), 3);
  // The temporary from Int gives up its reference at the end of the statement; the array's own
  // reference keeps the new element alive.
  array->SetObjAtIndex(0, Int(2).Get());
  EXPECT_EQ(x->RefCount(), 2);
  array->Delete(1);
  EXPECT_EQ(x->RefCount(), 1);
  array->Add(x.Get());
  array->Clear();
  EXPECT_EQ(x->RefCount(), 1);
  EXPECT_EQ(array->IndexOf(x.Get()), -1);
}

// A stack holding a (bottom), b, c (top).
class StackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The braces copy the three references for the duration of the loop only. Afterwards each
    // object is held once by the fixture and once by the stack, which the counts in the pop test
    // rely on.
    for (const TRef<TSLObject>& value : {a, b, c}) stack->Push(value.Get());
  }
  std::string Top() const { return Integers(*stack); }  // from the top

  // A new fixture object is made for each test, so the values and their reference counts start
  // afresh.
  TRef<TSLObject> a = Int(1), b = Int(2), c = Int(3), d = Int(4), x = Int(9);
  TRef<TSLStack> stack = MakeRef<TSLStack>();
};

TEST_F(StackTest, IndexZeroIsTheTop) {
  EXPECT_EQ(stack->GetObjAtIndex(0), c.Get());
  EXPECT_EQ(stack->GetObjAtIndex(2), a.Get());
  EXPECT_EQ(stack->IndexOfObject(a.Get()), 2);
  EXPECT_EQ(stack->IndexOfObject(x.Get()), -1);
}

// Index 3 equals the count and lies one past the bottom. The new object thus becomes the last one
// seen from the top, and the three above it keep their indexes.
TEST_F(StackTest, SetAtTheCountPutsTheObjectBelowTheBottom) {
  stack->SetObjAtIndex(3, d.Get());
  EXPECT_EQ(Top(), "3214");
}

TEST_F(StackTest, InsertPutsTheObjectBelowTheElementAtTheIndex) {
  // Stored from the bottom the entries are 1 2 3, and index 0 maps to entry 3 - 1 - 0 = 2.
  // Inserting there gives 1 2 9 3, which reads 3921 from the top.
  stack->InsObjAtIndex(0, x.Get());
  EXPECT_EQ(Top(), "3921");
}

TEST_F(StackTest, PopHandsOutTheTopWhichOutlivesItsRemoval) {
  // The popped object is handed out as a counted reference, taken before the stack releases its
  // own. Without it, an object held by nobody else would be freed during the removal.
  TRef<TSLObject> top = stack->Pop(true);
  EXPECT_EQ(top.Get(), c.Get());
  EXPECT_EQ(c->RefCount(), 2);  // this test's and the popped reference
  // With false the element is dropped and null is returned, so b is left with the fixture's
  // reference alone.
  EXPECT_EQ(stack->Pop(false).Get(), nullptr);
  EXPECT_EQ(b->RefCount(), 1);
  EXPECT_EQ(Top(), "1");
}

TEST_F(StackTest, RangeErrorsReportTheEntryTheIndexMapsTo) {
  // The messages show the entry count - 1 - index, not the index passed in. With three elements, 3
  // becomes -1 and -2 becomes 4.
  EXPECT_EQ(MessageOf([&] { stack->GetObjAtIndex(3); }),
            "TSLStack.ObjectAtIndex: no object to fetch at index -1");
  EXPECT_EQ(MessageOf([&] { stack->DelObjAtIndex(-2); }),
            "TSLStack.DelObjAtIndex: index (4) out of bounds (3)");
  EXPECT_EQ(MessageOf([&] { stack->InsObjAtIndex(3, x.Get()); }),
            "TSLStack.InsObjAtIndex: index (-1) out of bounds (3)");
  const TRef<TSLStack> empty = MakeRef<TSLStack>();
  // Pop(true) fetches before it deletes, so on an empty stack the fetch raises first. Pop(false)
  // skips the fetch and fails in the deletion.
  EXPECT_EQ(MessageOf([&] { empty->Pop(true); }),
            "TSLStack.ObjectAtIndex: no object to fetch at index -1");
  EXPECT_EQ(MessageOf([&] { empty->Pop(false); }),
            "TSLStack.DelObjAtIndex: index (-1) out of bounds (0)");
  EXPECT_EQ(Top(), "321");
}

TEST_F(StackTest, CountChangesAtTheBottom) {
  // The top keeps index 0 when the count changes. Growing to 4 adds an absent entry under the 1,
  // and shrinking to 2 removes that entry and the 1.
  stack->SetCount(4);
  EXPECT_EQ(Top(), "321-");
  stack->SetCount(2);
  EXPECT_EQ(Top(), "32");
}

TEST_F(StackTest, ContentsAreWrittenTopFirstAndReadBackTheSame) {
  test::TRecordingEncoder encoder;
  stack->EncodeContents(encoder);
  EXPECT_EQ(encoder.calls, (std::vector<std::string>{"integer 3", "integer 2", "integer 1"}));
  const TRef<TSLStack> decoded = MakeRef<TSLStack>();
  test::TListCompData contents({Int(3), Int(2), Int(1)});
  // The first object read has to end up on top. Pushing the objects in text order would turn the
  // stack over and the comparison would fail.
  decoded->DecodeContents(contents);
  EXPECT_TRUE(decoded->IsEqual(stack.Get()));
  EXPECT_EQ(decoded->GetCompositeType(), 'S');
}

TEST(ArrayTest, CopyIsDeepAndOfTheSameList) {
  const TRef<TSLObject> shared = ListOf({Int(2)});
  // The same inner list is stored twice and the last entry is absent, so one copy shows how
  // sharing and holes are treated.
  const TRef<TSLArray> array = ListOf({Int(1), shared, shared, nullptr});
  array->SetName("list");
  array->SetDebugInfo(std::make_unique<TElmDbgInfo>(0, 2, 1, 0));
  const TRef<TSLArray> copy = array->Copy();
  EXPECT_EQ(copy->Name(), "list");
  // The name goes along with a copy, but the debug information does not.
  EXPECT_EQ(copy->DebugInfo(), nullptr);
  EXPECT_EQ(copy->GetCount(), 4);
  EXPECT_EQ(copy->GetObjAtIndex(3), nullptr);
  EXPECT_NE(copy->GetObjAtIndex(0), array->GetObjAtIndex(0));
  EXPECT_NE(copy->GetObjAtIndex(1), shared.Get());
  EXPECT_NE(copy->GetObjAtIndex(1), copy->GetObjAtIndex(2));  // shared parts become separate copies
  EXPECT_TRUE(copy->GetObjAtIndex(1)->IsEqual(shared.Get()));
}

// A stack keeps its class when copied. Blocks and procedures come back as plain arrays with the
// executable flag cleared, so a copy of code is data.
TEST(ArrayTest, CopiesOfStacksAreStacksAndOfCodeArePlainArrays) {
  const TRef<TSLStack> stack = ListOf<TSLStack>({Int(1), Int(2)});
  const TRef<TSLObject> stack_copy = stack->CopyObject();
  EXPECT_EQ(As<TSLComposite>(stack_copy.Get()).GetCompositeType(), 'S');
  EXPECT_TRUE(stack_copy->IsEqual(stack.Get()));

  for (const TRef<TSLArray>& code :
       std::vector<TRef<TSLArray>>{ListOf<TSLBlock>({Int(1)}), ListOf<TSLProcedure>({Int(1)})}) {
    code->SetExecutable(true);
    EXPECT_TRUE(code->IsExecutable());
    const TRef<TSLObject> copy = code->CopyObject();
    EXPECT_EQ(As<TSLComposite>(copy.Get()).GetCompositeType(), 'A');
    EXPECT_FALSE(copy->IsExecutable());
  }
}

TEST(ArrayTest, AssigningAnArrayToItselfOrToAnArrayHoldingItKeepsItsData) {
  const TRef<TSLArray> array = ListOf({Int(1), ListOf({Int(2)})});
  // The elements must be copied before the old ones are released, otherwise the array would empty
  // its own source.
  array->AssignObject(array.Get());
  EXPECT_EQ(array->GetCount(), 2);
  EXPECT_EQ(Integers(As<TSLArray>(array->GetObjAtIndex(1))), "2");

  const TRef<TSLArray> holder = ListOf({array});
  // The holder's only element is the array itself. It is copied with its old contents, so the
  // array ends up with one element, a list starting with 1; storing the original would make the
  // array contain itself.
  array->AssignObject(holder.Get());
  ASSERT_EQ(array->GetCount(), 1);
  EXPECT_EQ(As<TSLArray>(array->GetObjAtIndex(0)).GetInteger(0), 1);
}

TEST(ArrayTest, AssigningTakesTheElementsOfAnyCollectionOnly) {
  const TRef<TSLArray> array = ListOf({Int(1)});
  // The class of the source is checked before the receiver is touched, so the 1 is still there
  // afterwards.
  EXPECT_EQ(MessageOf([&] { array->AssignObject(Int(1).Get()); }), "Invalid class typecast");
  EXPECT_EQ(Integers(*array), "1");
  const TRef<TSLDictionary> dictionary = MakeRef<TSLDictionary>();
  dictionary->SetInteger("a", 5);
  dictionary->SetInteger("b", 6);
  // From a dictionary the values are taken in their order and the names are dropped.
  array->AssignObject(dictionary.Get());
  EXPECT_EQ(Integers(*array), "56");
}

// The receiver sets the class that the argument must have, which makes the comparison depend on
// the side: array against stack is true, stack against array is false. An argument of a different
// class gives false and no exception.
TEST(ArrayTest, EqualityComparesElementsInIndexOrder) {
  const TRef<TSLArray> array = ListOf({Int(3), Int(2), Int(1)});
  const TRef<TSLStack> stack = ListOf<TSLStack>({Int(3), Int(2), Int(1)});
  EXPECT_TRUE(array->IsEqual(ListOf({Int(3), Int(2), Int(1)}).Get()));
  EXPECT_FALSE(array->IsEqual(ListOf({Int(3), Int(2)}).Get()));
  EXPECT_FALSE(array->IsEqual(ListOf({Int(3), Int(2), Int(0)}).Get()));
  EXPECT_TRUE(array->IsEqual(stack.Get()));   // a stack is an array
  EXPECT_FALSE(stack->IsEqual(array.Get()));  // an array is not a stack
  EXPECT_FALSE(array->IsEqual(Int(3).Get()));
}

TEST(ArrayTest, AnAbsentElementInEqualityIsReportedNotDereferenced) {
  const TRef<TSLArray> holes = ListOf({Int(1), nullptr});
  // An absent entry raises only when it is met in the receiver. With the same two lists exchanged,
  // the hole is in the argument and the result is simply false.
  EXPECT_EQ(MessageOf([&] {
              holes->IsEqual(ListOf({Int(1), Int(2)}).Get());
            }),
            "TSLArray.IsEqual: object at index 1 is absent");
  EXPECT_FALSE(ListOf({Int(1), Int(2)})->IsEqual(holes.Get()));
}

TEST(ArrayTest, TypedAccessTakesOnlyTheirClass) {
  const TRef<TSLArray> array =
      ListOf({MakeRef<TSLString>("s"), Int(3), MakeRef<TSLDouble>(1.5), nullptr});
  EXPECT_EQ(array->GetString(0), "s");
  EXPECT_EQ(array->GetInteger(1), 3);
  EXPECT_EQ(array->GetReal(2), 1.5);
  // An integer is not widened to a real.
  EXPECT_EQ(MessageOf([&] { array->GetReal(1); }), "Invalid class typecast");
  EXPECT_EQ(MessageOf([&] { array->GetString(1); }), "Invalid class typecast");
  // Index 3 exists but holds nothing, so the getter itself complains; index 4 does not exist and
  // fails earlier, in the fetch.
  EXPECT_EQ(MessageOf([&] { array->GetInteger(3); }),
            "TSLArray.GetInteger: object at index 3 is absent");
  EXPECT_EQ(MessageOf([&] { array->GetInteger(4); }),
            "TSLArray.ObjectAtIndex: no object to fetch at index 4");
}

TEST(ArrayTest, SetStringChangesAStringInPlaceAndElseStoresANewOne) {
  // The test keeps its own reference to the string, so it can tell a changed object from a
  // replaced one.
  const TRef<TSLString> text = MakeRef<TSLString>("old");
  const TRef<TSLArray> array = ListOf({text, Int(1)});
  array->SetString(0, "new");
  EXPECT_EQ(text->Value(), "new");  // every holder sees it
  array->SetString(1, "two");
  EXPECT_EQ(array->GetString(1), "two");
  // Index 2 equals the count here, so the new string is appended.
  array->SetString(2, "three");
  EXPECT_EQ(array->GetString(2), "three");

  // The number is taken after the array has grown to three, so that the refused call is the only
  // thing that could change it.
  const int32_t live = RefObjManager.LiveObjects();
  EXPECT_EQ(MessageOf([&] { array->SetString(4, "x"); }),
            "TSLArray.SetObjAtIndex: index (4) out of bounds (3)");
  EXPECT_EQ(RefObjManager.LiveObjects(), live);  // the new string did not survive
}

TEST(ArrayTest, ForEachWalksDepthFirstUntilStopped) {
  const TRef<TSLArray> array = ListOf({Int(1), ListOf({Int(2), Int(3)}), Int(4)});
  std::vector<std::string> seen;
  // Each visit is noted as value@level#index, where the index counts within the list that holds
  // the element. The 3 is thus "3@1#1", second in the inner list.
  const auto note = [&seen](const TForEachInfo& info, bool&) {
    const std::string what =
        Is<TSLLongint>(info.Obj) ? std::to_string(As<TSLLongint>(info.Obj).Value()) : "list";
    seen.push_back(what + "@" + std::to_string(info.Level) + "#" + std::to_string(info.Index));
  };
  array->ForEach(false, note);
  EXPECT_EQ(seen, (std::vector<std::string>{"1@0#0", "list@0#1", "2@1#0", "3@1#1", "4@0#2"}));

  seen.clear();
  // With true the walked array is reported first, at level 0, and its elements move down to level
  // 1.
  array->ForEach(true, note);
  EXPECT_EQ(seen.front(), "list@0#0");
  EXPECT_EQ(seen[1], "1@1#0");

  int calls = 0;
  array->ForEach(false, [&calls](const TForEachInfo& info, bool& stop) {
    ++calls;
    // The walk stops at the inner list: the calls are for 1 and the list, and neither its elements
    // nor the 4 follow.
    stop = Is<TSLArray>(info.Obj);
  });
  EXPECT_EQ(calls, 2);
}

TEST(ArrayTest, ForEachRaisesAtACollectionInsideItselfOrReportsItWithoutItsElements) {
  const TRef<TSLArray> inner = ListOf({Int(2)});
  const TRef<TSLArray> array = ListOf({Int(1), inner});
  // Two cycles are set up, one through the outer array and one where the inner list holds itself
  // directly.
  inner->Add(array.Get());
  inner->Add(inner.Get());
  std::vector<int32_t> levels;
  const auto note = [&levels](const TForEachInfo& info, bool&) { levels.push_back(info.Level); };
  EXPECT_EQ(MessageOf([&] { array->ForEach(false, note); }),
            "TSLArray.ForEach: a composite that contains itself cannot be walked");
  // The callback may have run before the exception, so the levels noted so far are dropped.
  levels.clear();
  array->ForEach(false, note, TSLCollection::cyReportOnly);
  // 1, inner, 2, the array, inner again: the last two without their elements.
  EXPECT_EQ(levels, (std::vector<int32_t>{0, 0, 1, 1, 1}));
  inner->Clear();  // the cycle would keep both alive
}

TEST(ArrayTest, CompositesWriteThemselvesWholeAndTheirContentsInOrder) {
  const TRef<TSLArray> inner = ListOf({Int(2)});
  const TRef<TSLArray> array = ListOf({Int(1), inner, nullptr});
  test::TRecordingEncoder encoder;
  array->Encode(encoder);
  array->EncodeContents(encoder);
  // Encode passes the array on as one object, the first call. The other three come from
  // EncodeContents, where the inner list is again one object and the absent entry is written as
  // @0.
  EXPECT_EQ(encoder.calls,
            (std::vector<std::string>{"object [A]", "integer 1", "object [A]", "object @0"}));
}

TEST(ArrayTest, DecodingAddsTheObjectsInTextOrder) {
  const TRef<TSLArray> array = MakeRef<TSLArray>();
  // A null in the contents is kept as an absent entry, so the positions after it do not shift.
  test::TListCompData contents({Int(1), nullptr, Int(3)});
  array->DecodeContents(contents);
  EXPECT_EQ(Integers(*array), "1-3");
}

// CreateInstance works through the base class and must return the class of the object it is called
// on. The composite letters, joined in the order of the array, confirm this along with the class
// names.
TEST(ArrayTest, EachListKindMakesEmptyInstancesOfItself) {
  const TRef<TSLComposite> kinds[] = {MakeRef<TSLArray>(), MakeRef<TSLStack>(), MakeRef<TSLBlock>(),
                                      MakeRef<TSLProcedure>()};
  std::string letters;
  for (const TRef<TSLComposite>& kind : kinds) {
    const TRef<TSLComposite> instance = kind->CreateInstance();
    EXPECT_EQ(instance->ClassName(), kind->ClassName());
    EXPECT_EQ(instance->RefCount(), 1);
    EXPECT_FALSE(instance->IsExecutable());
    letters += instance->GetCompositeType();
  }
  EXPECT_EQ(letters, "ASBP");
}

}  // namespace
}  // namespace tav
