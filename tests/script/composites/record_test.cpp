/*
 * Checks records, which pair a type dictionary of field names and defaults with an array holding
 * one value per field. The fixture builds one type with the fields x and y, and the tests create
 * records from it directly, through NewRecord or by decoding. Names are resolved through the type
 * and values through the array, so some errors carry the record's name and others the array's. The
 * type is shared between records and must stay unchanged, while default values are copied into
 * each record.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/composites/sl_record.h"
#include "script/composites/sl_stack.h"
#include "script/values/sl_string.h"
#include "tests/script/script_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// Records of the type [D:Pt /x 0 /y 0].
class RecordTest : public ::testing::Test {
 protected:
  // The member type is declared further down but is initialised before this body runs, so it can
  // be filled here.
  RecordTest() {
    type->SetName("Pt");
    type->SetInteger("x", 0);
    type->SetInteger("y", 0);
  }
  // The record starts with the defaults of the type, and the setters then replace both of its
  // values without touching the type.
  TRef<TSLRecord> NewRecord(int64_t x, int64_t y) {
    auto record = MakeRef<TSLRecord>(type.Get());
    record->SetInteger("x", x);
    record->SetInteger("y", y);
    return record;
  }

  TRef<TSLDictionary> type = MakeRef<TSLDictionary>();
};

TEST_F(RecordTest, StartsWithCopiesOfTheDefaultsAndKeepsItsType) {
  const TRef<TSLRecord> record = MakeRef<TSLRecord>(type.Get());
  EXPECT_EQ(record->RecordType(), type.Get());
  EXPECT_EQ(record->GetTypeName(), "Pt");
  EXPECT_EQ(record->GetCount(), 2);
  EXPECT_EQ(record->NameAt(1), "y");
  EXPECT_EQ(record->GetInteger("x"), 0);
  // Comparing the pointers shows that the record owns a copy. A shared default would let a change
  // in one record reach the type and its other records.
  EXPECT_NE(record->GetObjWithName("x"), type->GetObjWithName("x"));
  // The field is declared as "x", so this also shows that field names match without regard to
  // case.
  record->SetInteger("X", 10);
  EXPECT_EQ(type->GetInteger("x"), 0);  // the defaults stay
  EXPECT_EQ(record->GetCompositeType(), 'R');
}

TEST_F(RecordTest, TakesValuesAsTheyAreOnlyOnePerField) {
  // One value for two fields is refused at construction. Once the second value is added, the same
  // array is accepted and held by the record itself, not copied.
  const TRef<TSLArray> values = MakeRef<TSLArray>();
  values->Add(MakeRef<TSLLongint>(3).Get());
  EXPECT_EQ(MessageOf([&] { MakeRef<TSLRecord>(type.Get(), values); }),
            "TSLRecord: 1 values for 2 fields");
  values->Add(MakeRef<TSLLongint>(4).Get());
  const TRef<TSLRecord> record = MakeRef<TSLRecord>(type.Get(), values);
  EXPECT_EQ(record->Values(), values.Get());
  EXPECT_EQ(record->GetInteger("y"), 4);
}

TEST_F(RecordTest, RemovingAFieldsValueKeepsTheFieldAndClearResetsIt) {
  const TRef<TSLRecord> record = NewRecord(10, 20);
  // Removal only empties the slot, because the fields are fixed by the type. The name still exists
  // and reads as null, but a typed getter such as GetInteger raises an error that calls the object
  // absent.
  record->RemoveObjWithName("x");
  EXPECT_TRUE(record->NameExists("x"));
  EXPECT_EQ(record->GetObjWithName("x"), nullptr);
  EXPECT_EQ(MessageOf([&] { record->GetInteger("x"); }),
            "TSLRecord.GetInteger: object with name 'x' is absent");
  record->Clear();
  EXPECT_EQ(record->GetInteger("x"), 0);
  EXPECT_EQ(record->GetInteger("y"), 0);
  EXPECT_NE(record->GetObjWithName("y"), type->GetObjWithName("y"));  // fresh copies
}

TEST_F(RecordTest, NamesOutsideTheTypeAndIndexesOutsideTheFieldsAreRefused) {
  const TRef<TSLRecord> record = NewRecord(1, 2);
  const TRef<TSLObject> v = MakeRef<TSLLongint>(5);
  // Setting and removing report GetObjWithName in their messages because both fail in that
  // look-up. An index equal to the count, here 2, is already out of bounds, and a value index is
  // checked by the array, which gives its own message.
  const struct {
    const char* name;
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {"get", [&] { record->GetObjWithName("z"); },
       "TSLRecord.GetObjWithName: object with name 'z' not found"},
      {"set", [&] { record->SetObjWithName("z", v.Get()); },
       "TSLRecord.GetObjWithName: object with name 'z' not found"},
      {"remove", [&] { record->RemoveObjWithName("z"); },
       "TSLRecord.GetObjWithName: object with name 'z' not found"},
      {"add existing field", [&] { record->AddObject("x", v.Get()); },
       "TSLRecord.AddObject: object with name 'x' already exists"},
      {"name at count", [&] { record->GetNameAtIndex(2); },
       "TSLRecord.GetNameAtIndex: index (2) out of bounds (2)"},
      {"value at count", [&] { record->GetObjAtIndex(2); },
       "TSLArray.ObjectAtIndex: no object to fetch at index 2"},
      {"set count", [&] { record->SetCount(3); },
       "TSLRecord.SetCount: not allowed in named collection"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf(c.action), c.message) << c.name;
  // None of the refused calls, including the attempt to add x again, has changed the value 1.
  EXPECT_EQ(record->GetInteger("x"), 1);
}

TEST_F(RecordTest, SettersReplaceAFieldOfAnotherClass) {
  const TRef<TSLRecord> record = NewRecord(1, 2);
  // The field held an integer until now. A setter puts in an object of the class it needs, so a
  // field is not bound to the class of its default.
  record->SetString("x", "text");
  EXPECT_EQ(record->GetString("x"), "text");
}

TEST_F(RecordTest, CopySharesTheTypeAndCopiesTheValues) {
  const TRef<TSLRecord> record = NewRecord(1, 2);
  const TRef<TSLRecord> copy = record->Copy();
  EXPECT_EQ(copy->RecordType(), type.Get());
  EXPECT_TRUE(copy->IsEqual(record.Get()));
  // Equality compares the values, so the copy is equal although its value objects are different
  // ones.
  EXPECT_NE(copy->GetObjWithName("x"), record->GetObjWithName("x"));
  EXPECT_FALSE(copy->IsEqual(NewRecord(1, 3).Get()));
}

TEST_F(RecordTest, AssignmentTakesEveryFieldOfTheSourceByName) {
  const TRef<TSLRecord> record = NewRecord(1, 2);
  record->AssignObject(NewRecord(5, 6).Get());
  EXPECT_EQ(record->GetInteger("x"), 5);
  EXPECT_EQ(record->GetInteger("y"), 6);
  // Assigning a record to itself must not reset the fields before they are read. Losing that order
  // would turn 6 into the default 0.
  record->AssignObject(record.Get());
  EXPECT_EQ(record->GetInteger("y"), 6);

  const TRef<TSLDictionary> some = MakeRef<TSLDictionary>();
  // A plain dictionary may be the source too, and "Y" reaches the field y because case does not
  // matter.
  some->SetInteger("Y", 9);
  record->AssignObject(some.Get());
  EXPECT_EQ(record->GetInteger("x"), 0);  // not in the source: reset
  EXPECT_EQ(record->GetInteger("y"), 9);

  // The source now has a name that the type lacks. The assignment is refused before any field is
  // reset, so y keeps its 9.
  some->SetInteger("z", 1);
  EXPECT_EQ(MessageOf([&] { record->AssignObject(some.Get()); }),
            "TSLRecord.GetObjWithName: object with name 'z' not found");
  EXPECT_EQ(record->GetInteger("y"), 9);  // unchanged by the refusal
}

TEST_F(RecordTest, IsDecodedFromItsTypeAndValuesAndWrittenTheSame) {
  const TRef<TSLArray> values = MakeRef<TSLArray>();
  values->Add(MakeRef<TSLLongint>(10).Get());
  values->Add(MakeRef<TSLLongint>(20).Get());
  // CreateInstance gives an empty record with no type or fields, even when called on a record that
  // has them. DecodeContents supplies both.
  const TRef<TSLComposite> instance = MakeRef<TSLRecord>(type.Get())->CreateInstance();
  auto& record = As<TSLRecord>(instance.Get());
  EXPECT_EQ(record.GetCount(), 0);
  EXPECT_EQ(record.GetTypeName(), "");
  // The type comes first and the values second. The third object, 99, is not used by the record.
  test::TListCompData contents({type, values, MakeRef<TSLLongint>(99)});
  record.DecodeContents(contents);
  EXPECT_EQ(record.RecordType(), type.Get());
  EXPECT_EQ(record.Values(), values.Get());
  EXPECT_EQ(record.GetInteger("y"), 20);

  test::TRecordingEncoder encoder;
  record.EncodeContents(encoder);
  // Two objects are written, in the order in which decoding reads them: the type dictionary, then
  // the value array.
  EXPECT_EQ(encoder.calls, (std::vector<std::string>{"object [D]", "object [A]"}));

  // The four cases are an array in place of the type, a dictionary in place of the values, missing
  // values, and no contents at all. Each ends in the same typecast error.
  for (const auto& wrong :
       std::vector<std::vector<TRef<TSLObject>>>{{values, values}, {type, type}, {type}, {}}) {
    test::TListCompData bad(wrong);
    EXPECT_EQ(MessageOf([&] { MakeRef<TSLRecord>()->DecodeContents(bad); }),
              "Invalid class typecast");
  }
}

TEST_F(RecordTest, ValuesShorterThanTheTypeRaiseTheArraysRangeError) {
  const TRef<TSLArray> values = MakeRef<TSLArray>();
  values->Add(MakeRef<TSLLongint>(10).Get());
  // Unlike the constructor, decoding does not compare the number of values with the number of
  // fields. The shortage shows only when y, at index 1, is read from an array of length 1.
  const TRef<TSLRecord> record = MakeRef<TSLRecord>();
  test::TListCompData contents({type, values});
  record->DecodeContents(contents);
  EXPECT_EQ(record->GetInteger("x"), 10);
  EXPECT_EQ(MessageOf([&] { record->GetInteger("y"); }),
            "TSLArray.ObjectAtIndex: no object to fetch at index 1");
}

TEST_F(RecordTest, ARecordWithoutTypeHasNoFields) {
  const TRef<TSLRecord> record = MakeRef<TSLRecord>();
  EXPECT_EQ(record->GetCount(), 0);
  EXPECT_FALSE(record->Exists("x"));
  EXPECT_EQ(MessageOf([&] { record->GetObjWithName("x"); }),
            "TSLRecord.GetObjWithName: object with name 'x' not found");
  EXPECT_EQ(MessageOf([&] { record->GetObjAtIndex(0); }),
            "TSLArray.ObjectAtIndex: no object to fetch at index 0");
  // Copy and Clear must cope with a record that has no type, so neither may read the type without
  // checking it first.
  EXPECT_EQ(record->Copy()->GetCount(), 0);
  record->Clear();
}

TEST_F(RecordTest, GetRecTypeReplacesTheRecordByItsTypeName) {
  const TRef<TSLStack> operands = MakeRef<TSLStack>();
  operands->Push(NewRecord(1, 2).Get());
  // The record on top of the stack is replaced by a literal name, so the count stays 1.
  ExecuteGetRecType(*operands);
  ASSERT_EQ(operands->GetCount(), 1);
  const auto& name = As<TSLIdent>(operands->GetObjAtIndex(0));
  EXPECT_EQ(name.Name(), "Pt");
  EXPECT_FALSE(name.IsExecutable());

  // The top is now a name instead of a record. The failed call leaves it on the stack, which shows
  // that the operand is checked before it is removed.
  EXPECT_EQ(MessageOf([&] { ExecuteGetRecType(*operands); }), "Invalid class typecast");
  EXPECT_EQ(operands->GetCount(), 1);
  operands->Clear();
  // On an empty stack the top is looked up at count minus one, which gives the -1 in the message.
  EXPECT_EQ(MessageOf([&] { ExecuteGetRecType(*operands); }),
            "TSLStack.ObjectAtIndex: no object to fetch at index -1");
}

}  // namespace
}  // namespace tav
