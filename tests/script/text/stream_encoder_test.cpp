/*
 * Checks the text form of script values by comparing what EncodeText gives with exact strings,
 * blanks included, and in several tests by sending that text through DecodeText as well.
 * Composites are numbered from 1 in the order in which they are opened, and one met again is
 * written as @ and its number, so the expected strings depend on the order in which a test adds
 * its elements. Values that could not be read back are refused with an error, whose text MessageOf
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "script/composites/sl_array.h"
#include "script/composites/sl_block.h"
#include "script/values/sl_boolean.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/composites/sl_procedure.h"
#include "script/composites/sl_record.h"
#include "script/composites/sl_stack.h"
#include "script/text/encoder_interface.h"
#include "script/text/sl_stream_encoder.h"
#include "script/values/sl_string.h"
#include "script/values/sl_string_stream.h"
#include "tests/script/script_text_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::DecodeText;
using test::EncodeText;
using test::MessageOf;

TEST(StreamEncoderTest, ScalarsAreWrittenEachWithOneBlank) {
  EXPECT_EQ(EncodeText(MakeRef<TSLLongint>(-5).Get()), "-5 ");
  // The lowest value has no positive counterpart in 64 bits, so a writer that negates first and
  // adds the sign later would overflow here.
  EXPECT_EQ(EncodeText(MakeRef<TSLLongint>(std::numeric_limits<int64_t>::min()).Get()),
            "-9223372036854775808 ");
  EXPECT_EQ(EncodeText(MakeRef<TSLBoolean>(true).Get()), "#1 ");
  EXPECT_EQ(EncodeText(MakeRef<TSLBoolean>(false).Get()), "#0 ");
  EXPECT_EQ(EncodeText(MakeRef<TSLIdent>("n", false).Get()), "/n ");
  EXPECT_EQ(EncodeText(MakeRef<TSLIdent>("ns:a.b", true).Get()), "ns:a.b ");
  EXPECT_EQ(EncodeText(MakeRef<TSLIdent>("a.", true).Get()), "a. ");
  // Null takes the number 0, which no composite has, since their numbers start at 1.
  EXPECT_EQ(EncodeText(nullptr), "@0 ");
}

TEST(StreamEncoderTest, StringsEscapeLineEndsQuotesAndAts) {
  // Carriage return becomes @n, line feed @l, the quote @' and the at sign @@. The last case shows
  // bytes that go out unchanged, among them a NUL; its lengths 5 and 8 are given because a string
  // built from the bare literal would stop at the NUL.
  const struct {
    std::string text, written;
  } cases[] = {
      {"", "'' "},
      {"a\r\nb", "'a@n@lb' "},
      {"it's", "'it@'s' "},
      {"a@b", "'a@@b' "},
      {"@41", "'@@41' "},
      {std::string("\0\t\x7f\x80\xff", 5), std::string("'\0\t\x7f\x80\xff' ", 8)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeText(MakeRef<TSLString>(c.text).Get()), c.written);
    EXPECT_EQ(As<TSLString>(DecodeText(c.written).Get()).Value(), c.text);
  }
}

TEST(StreamEncoderTest, RealsKeepTheirValue) {
  const struct {
    double value;
    const char* written;
  } cases[] = {
      {2.0, "2.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {100.0, "100.0"},
      {0.0, "0.0"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {0.1 + 0.2, "0.3"},
      {1234.5678, "1234.5678"},
      {0.00012345, "0.00012345"},
      {1e-15, "0.000000000000001"},
      {1.5e17, "150000000000000000.0"},
      // Where the fixed form would lose digits or show more than a real holds.
      {1e-20, "1E-20"},
      {5e-16, "5E-16"},
      {0.0001234567890123456, "1.234567890123456E-4"},
      {1e18, "1E18"},
      {-2.5e300, "-2.5E300"},
      {std::numeric_limits<double>::denorm_min(), "5E-324"},
  };
  for (const auto& c : cases) {
    const std::string written = EncodeText(MakeRef<TSLDouble>(c.value).Get());
    EXPECT_EQ(written, std::string(c.written) + " ");
    // The value read back is compared with the written digits and not with c.value, because the
    // digits do not hold every double: 0.1 + 0.2 is 0.30000000000000004, is written as 0.3 and
    // reads back as 0.3.
    EXPECT_EQ(As<TSLDouble>(DecodeText(written).Get()).Value(), std::strtod(c.written, nullptr))
        << written;
  }
}

TEST(StreamEncoderTest, RealsWithoutWrittenFormAreRefused) {
  EXPECT_EQ(MessageOf([] { EncodeText(MakeRef<TSLDouble>(std::nan("")).Get()); }),
            "TSLStreamEncoder.EncodeReal: the real NAN has no written form");
  EXPECT_EQ(MessageOf([] { EncodeText(MakeRef<TSLDouble>(-INFINITY).Get()); }),
            "TSLStreamEncoder.EncodeReal: the real -INF has no written form");
}

TEST(StreamEncoderTest, NamesTheDecoderCouldNotReadBackAreRefused) {
  const struct {
    TRef<TSLObject> value;
    const char* name;
  } cases[] = {
      {MakeRef<TSLIdent>("", true), ""},
      {MakeRef<TSLIdent>("1a", true), "1a"},
      {MakeRef<TSLIdent>("a b", false), "a b"},
      {MakeRef<TSLIdent>("a..b", true), "a..b"},
      {MakeRef<TSLIdent>("a.1", true), "a.1"},
      {MakeRef<TSLIdent>("a.", false), "a."},  // the decoder refuses /a.
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf([&] { EncodeText(c.value.Get()); }),
              std::string("TSLStreamEncoder.CheckIdent: illegal ident '") + c.name + "'");
  }
  // Dictionary keys pass the same check as idents. The null value would be written as @0, so only
  // the key can cause the error.
  const TRef<TSLDictionary> keys = MakeRef<TSLDictionary>();
  keys->AddObject("1st", nullptr);
  EXPECT_EQ(MessageOf([&] { EncodeText(keys.Get()); }),
            "TSLStreamEncoder.CheckIdent: illegal ident '1st'");
  // Composite names follow a stricter rule than idents: a.b is refused here, although the ident
  // ns:a.b is written without complaint.
  for (const char* name :
       {"my list", "a.b", "a:"}) {  // the decoder reads a composite name up to a separator
    const TRef<TSLArray> named = MakeRef<TSLArray>();
    named->SetName(name);
    EXPECT_EQ(MessageOf([&] { EncodeText(named.Get()); }),
              std::string("TSLStreamEncoder.CheckIdent: illegal ident '") + name + "'");
  }
}

TEST(StreamEncoderTest, TwoCompositesOfOneNameAreRefused) {
  const TRef<TSLDictionary> settings = MakeRef<TSLDictionary>();
  settings->SetName("Axis");
  const TRef<TSLArray> both = MakeRef<TSLArray>();
  both->Add(settings.Get());
  both->Add(settings.Get());  // the same one twice is a back reference
  EXPECT_EQ(EncodeText(both.Get()), "[A [D:Axis ] @2 ] ");
  // The copy is a different object with the same name, so it cannot become a back reference as the
  // second entry did with @2.
  both->Add(settings->Copy().Get());  // a copy takes the name along
  EXPECT_EQ(
      MessageOf([&] { EncodeText(both.Get()); }),
      "TSLStreamEncoder.EncodeObject: a second composite named 'Axis' could not be read back");
}

TEST(StreamEncoderTest, ThePartsExampleIsWrittenOnOneLine) {
  const TRef<TSLDictionary> d = MakeRef<TSLDictionary>();
  d->SetName("d");
  d->SetBoolean("k", true);
  const TRef<TSLArray> array = MakeRef<TSLArray>();
  array->Add(MakeRef<TSLLongint>(1).Get());
  array->Add(MakeRef<TSLDouble>(2.5).Get());
  array->Add(MakeRef<TSLString>("it's").Get());
  array->Add(MakeRef<TSLIdent>("n", false).Get());
  array->Add(d.Get());
  array->Add(d.Get());
  // Only composites are counted: the array is 1 and d is 2, in spite of the four scalars between
  // them.
  EXPECT_EQ(EncodeText(array.Get()), "[A 1 2.5 'it@'s' /n [D:d /k #1 ] @2 ] ");
}

TEST(StreamEncoderTest, AStackIsWrittenTopFirst) {
  const TRef<TSLStack> stack = MakeRef<TSLStack>();
  for (int64_t i = 1; i <= 3; ++i) stack->Push(MakeRef<TSLLongint>(i).Get());
  EXPECT_EQ(EncodeText(stack.Get()), "[S 3 2 1 ] ");
  // The decoder has to turn the order round again, as pushing the elements in the order they are
  // read would leave 1 on top.
  EXPECT_TRUE(stack->IsEqual(DecodeText("[S 3 2 1 ]").Get()));
}

TEST(StreamEncoderTest, ACompositeThatHoldsItselfIsWrittenOnce) {
  const TRef<TSLArray> array = MakeRef<TSLArray>();
  array->Add(MakeRef<TSLLongint>(1).Get());
  array->Add(array.Get());
  // The array has its number before its elements are written, so meeting itself inside gives @1 in
  // place of endless recursion.
  EXPECT_EQ(EncodeText(array.Get()), "[A 1 @1 ] ");
  // Clearing drops the reference the array holds to itself; with it in place the count would not
  // reach zero and the array would leak.
  array->Clear();
}

// Gives "[A 1 [A ] ]" part by part.
class TPartByPart final : public TSLObject {
 public:
  // No array object stands behind these calls, so the encoder has to count a composite when it
  // begins and not by looking at objects alone. Each BeginComposite needs its own EndComposite.
  void Encode(TEncoderInterface& encoder) const override {
    encoder.BeginComposite('A');
    encoder.EncodeInteger(1);
    encoder.BeginComposite('A');
    encoder.EndComposite();
    encoder.EndComposite();
  }
};

TEST(StreamEncoderTest, ACompositeGivenPartByPartIsWrittenAndNumberedAsItsObjectWouldBe) {
  const TRef<TSLArray> shared = MakeRef<TSLArray>();
  const TRef<TSLArray> parts = MakeRef<TSLArray>();
  parts->Add(MakeRef<TPartByPart>().Get());
  parts->Add(shared.Get());
  parts->Add(shared.Get());
  const TRef<TSLArray> inner = MakeRef<TSLArray>();
  inner->Add(MakeRef<TSLLongint>(1).Get());
  inner->Add(MakeRef<TSLArray>().Get());
  const TRef<TSLArray> objects = MakeRef<TSLArray>();
  objects->Add(inner.Get());
  objects->Add(shared.Get());
  objects->Add(shared.Get());
  // The outer array is 1, the two composites given by parts are 2 and 3, and shared is 4. Were the
  // parts left out of the count, shared would be written as @2, and the decoder would take that
  // for the first element.
  EXPECT_EQ(EncodeText(parts.Get()), "[A [A 1 [A ] ] [A ] @4 ] ");
  EXPECT_EQ(EncodeText(objects.Get()), EncodeText(parts.Get()));
}

TEST(StreamEncoderTest, NumbersOfAnEarlierRunAreNotTakenForBackReferences) {
  const TRef<TSLArray> inner = MakeRef<TSLArray>();
  EXPECT_EQ(EncodeText(inner.Get()), "[A ] ");  // inner is number 1 of that run
  const TRef<TSLArray> outer = MakeRef<TSLArray>();
  outer->Add(inner.Get());
  // In this run outer is 1 and inner is 2. A number kept from the first run would give [A @1 ],
  // which reads as an array holding itself.
  EXPECT_EQ(EncodeText(outer.Get()), "[A [A ] ] ");
}

TEST(StreamEncoderTest, AFailureKeepsWhatWasWritten) {
  const TRef<TSLArray> array = MakeRef<TSLArray>();
  array->Add(MakeRef<TSLLongint>(1).Get());
  array->Add(MakeRef<TSLIdent>("bad name", true).Get());
  const auto stream = MakeRef<TSLStringStream>();
  // Text reaches the stream while the value is being walked, so an error leaves an unclosed
  // bracket behind and the caller must not use the contents as a complete value.
  EXPECT_EQ(MessageOf([&] { MakeRef<TSLStreamEncoder>()->Encode(*stream, array.Get()); }),
            "TSLStreamEncoder.CheckIdent: illegal ident 'bad name'");
  EXPECT_EQ(stream->Data(), "[A 1 ");
}

TEST(StreamEncoderTest, AValueWithoutWrittenFormIsRefused) {
  const TRef<TSLArray> array = MakeRef<TSLArray>();
  array->Add(MakeRef<TSLStringStream>().Get());
  EXPECT_EQ(MessageOf([&] { EncodeText(array.Get()); }),
            "TSLStringStream.Encode: method not implemented");
}

TEST(StreamEncoderTest, NestingDeeperThanTheLimitIsRefused) {
  // One array plus kMaxDepth wrappers makes 10001 levels, one too many.
  TRef<TSLArray> outer = MakeRef<TSLArray>();
  for (int i = 0; i < TSLStreamEncoder::kMaxDepth; ++i) {
    TRef<TSLArray> next = MakeRef<TSLArray>();
    next->Add(outer.Get());
    outer = next;
  }
  EXPECT_EQ(MessageOf([&] { EncodeText(outer.Get()); }),
            "TSLStreamEncoder.EncodeObject: composites nested deeper than 10000 levels");
  // Without the outermost array exactly 10000 levels are left, which is still allowed. A level
  // adds an opening [A and a closing bracket, each with its blank, which makes five bytes.
  EXPECT_EQ(EncodeText(As<TSLArray>(outer.Get()).GetObjAtIndex(0)).size(), 10000u * 5);
}

// A value of every class, with shared and self-referencing composites, written, read and
// written again.
TEST(StreamEncoderTest, WhatIsWrittenReadsBackEqual) {
  const TRef<TSLDictionary> point = MakeRef<TSLDictionary>();
  point->SetName("Point");
  point->SetInteger("x", 0);
  point->SetReal("y", 0.5);
  const TRef<TSLStack> stack = MakeRef<TSLStack>();
  stack->Push(MakeRef<TSLString>("bottom").Get());
  stack->Push(MakeRef<TSLString>("top").Get());
  const TRef<TSLBlock> block = MakeRef<TSLBlock>();
  block->Add(MakeRef<TSLIdent>("Speed", true).Get());
  block->Add(MakeRef<TSLLongint>(2).Get());
  const TRef<TSLProcedure> procedure = MakeRef<TSLProcedure>();
  procedure->Add(MakeRef<TSLArray>().Get());
  // The same block is also added under its own key below, so the text has to hold it once and
  // refer to it the second time.
  procedure->Add(block.Get());
  procedure->Add(MakeRef<TSLArray>().Get());
  const TRef<TSLDictionary> all = MakeRef<TSLDictionary>();
  all->SetName("All");
  all->SetInteger("Int", -42);
  all->SetReal("Real", 1e-20);
  all->SetString("Text", "line 1\r\nit's @ 100%");
  all->SetBoolean("Flag", false);
  all->AddObject("Literal", MakeRef<TSLIdent>("Name", false).Get());
  all->AddObject("Stack", stack.Get());
  all->AddObject("Block", block.Get());
  all->AddObject("Procedure", procedure.Get());
  all->AddObject("P1", MakeRef<TSLRecord>(point.Get()).Get());
  all->AddObject("P2", MakeRef<TSLRecord>(point.Get()).Get());
  const std::string written = EncodeText(all.Get());
  const TRef<TSLObject> read = DecodeText(written);
  EXPECT_TRUE(all->IsEqual(read.Get()));
  // Writing again shows that sharing survived: a shared object read as two separate ones would be
  // written out twice.
  EXPECT_EQ(EncodeText(read.Get()), written);
  const auto& copy = As<TSLDictionary>(read.Get());
  EXPECT_EQ(As<TSLRecord>(copy.GetObjWithName("P1")).RecordType(),
            As<TSLRecord>(copy.GetObjWithName("P2")).RecordType());
  EXPECT_EQ(As<TSLProcedure>(copy.GetObjWithName("Procedure")).GetObjAtIndex(1),
            copy.GetObjWithName("Block"));

  all->AddObject("Absent", nullptr);
  all->AddObject("Self", all.Get());
  const std::string cyclic = EncodeText(all.Get());
  const TRef<TSLObject> cyclic_read = DecodeText(cyclic);
  EXPECT_EQ(As<TSLDictionary>(cyclic_read.Get()).GetObjWithName("Self"), cyclic_read.Get());
  EXPECT_EQ(EncodeText(cyclic_read.Get()), cyclic);
  // The original and the value read from its text both hold themselves, so both have to be cleared
  // to be freed.
  all->Clear();
  As<TSLDictionary>(cyclic_read.Get()).Clear();
}

}  // namespace
}  // namespace tav
