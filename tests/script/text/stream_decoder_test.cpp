/*
 * Decodes short script texts and checks the values, error messages, reference counts and debug
 * positions that result. Two tables go through Reformat, which gives either the value written
 * again or the error message, so one string covers both outcomes. The other tests look into the
 * decoded objects. Where the state of the stream or the reuse of one decoder matters, they set up
 * the chain by hand: a string stream holds the text, a look-ahead stream reads it, and the decoder
 * takes one value from that.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/objects/ref_obj_manager.h"
#include "script/text/script_text_decoder.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_block.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/composites/sl_record.h"
#include "script/text/sl_stream_decoder.h"
#include "script/values/sl_string.h"
#include "script/values/sl_string_stream.h"
#include "tests/script/script_text_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::DecodeText;
using test::MessageOf;
using test::Reformat;

struct TCase {
  const char* text;
  const char* expected;  // the value written again, or the error message
};

// All cases fail at the same source line, so the text is printed to tell them apart.
void ExpectCases(const TCase* begin, const TCase* end) {
  for (const TCase* c = begin; c != end; ++c)
    EXPECT_EQ(Reformat(c->text), c->expected) << "text: " << c->text;
}

// A number ends at the first character that cannot belong to it, so 12abc gives 12. Sixteen F
// after the dollar sign fill all 64 bits, which is -1 as a signed value. In strings, @41 and @42
// are the hexadecimal codes of A and B, a raw CR and LF are written again as @n and @l, and the x
// of a@xb stands for itself.
TEST(StreamDecoderTest, ReadsTheTokensOfTheText) {
  // A composite type is a single letter, so [A1 2] is an A holding 1 and 2. Composites are
  // numbered from 1 in the order their brackets open, and a reference by name is written again as
  // a number: in [A [D:Cfg] @cfg] the D opens second, which gives @2. Upper and lower case do not
  // matter in that lookup.
  const TCase cases[] = {
      {"1 2", "1 "},  // the 2 is never read
      {"12abc", "12 "},
      {"-17", "-17 "},
      {"+5", "5 "},
      {"1e5", "100000.0 "},
      {"1.5E-3", "0.0015 "},
      {"2.", "2.0 "},
      {"$ff", "255 "},
      {"$FFFFFFFFFFFFFFFF", "-1 "},
      {"-abc", "abc "},  // the sign without digits is dropped
      {"'it@'s'", "'it@'s' "},
      {"'@41@42'", "'AB' "},
      {"'a@xb'", "'axb' "},
      {"'@@'", "'@@' "},
      {"'a@lb@nc'", "'a@lb@nc' "},
      {"'a\r\nb'", "'a@n@lb' "},
      {"''", "'' "},
      {"#0", "#0 "},
      {"#1", "#1 "},
      {"abc", "abc "},
      {"/abc", "/abc "},
      {"ns:a.b", "ns:a.b "},
      {"a.", "a. "},
      {"a.. b", "a. "},
      {"_x9", "_x9 "},
      {"[A]", "[A ] "},
      {"[A ]", "[A ] "},
      {"[A:list 1 2]", "[A:list 1 2 ] "},
      {"[A1 2]", "[A 1 2 ] "},
      {"[A 1 2]", "[A 1 2 ] "},  // the bracket that ends the number is read again
      {"[A 1 [A 2] @2]", "[A 1 [A 2 ] @2 ] "},
      {"[A @0 1]", "[A @0 1 ] "},
      {"[A @1]", "[A @1 ] "},
      {"[D:cfg /self @cfg]", "[D:cfg /self @1 ] "},
      {"[A [D:Cfg] @cfg]", "[A [D:Cfg ] @2 ] "},
      {"[A 1e]", "[A ] "},  // an incomplete number is dropped
      {"[B Speed 2 mul]", "[B Speed 2 mul ] "},
      {"[P [A /x] x 2 mul [A /r]]", "[P [A /x ] x 2 mul [A /r ] ] "},
      {"[S 1 2 3]", "[S 1 2 3 ] "},
      {"[R [D:Pt /x 0 /y 0] [A 10 20]]", "[R [D:Pt /x 0 /y 0 ] [A 10 20 ] ] "},
      {"[D /b 1 /a 2]", "[D /b 1 /a 2 ] "},
      {"% comment\r\n7", "7 "},
      {"% comment\n7", "7 "},
      {"% comment\r7", "7 "},
      {"\t\b\r\n 7", "7 "},
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

TEST(StreamDecoderTest, ATextWithoutValueGivesNone) {
  EXPECT_FALSE(DecodeText(""));
  EXPECT_FALSE(DecodeText("  % only a comment\r\n\t"));
  EXPECT_FALSE(DecodeText("% without line end"));
  EXPECT_FALSE(DecodeText("1e"));                     // an incomplete number at the end
  // The length is given because a plain C string would end at the leading NUL; the three bytes are
  // NUL, space and 7.
  EXPECT_EQ(Reformat(std::string("\0 7", 3)), "7 ");  // NUL is white space
}

TEST(StreamDecoderTest, ErrorsNameTheFileAndTheLine) {
  // The bound in a pointer error is the first index not yet in use: with one composite open, 0 and
  // 1 are accepted and 2 is not. An index too long for 64 bits is held at the largest signed
  // value. Strings quoted in messages are cut after ten characters, so abcdefghijkl appears as
  // abcdefghij and three dots.
  const TCase cases[] = {
      {".5", "[, 1] Syntax error: illegal character '.'"},
      {"- 1", "[, 1] Syntax error: illegal character ' '"},
      {"\x80", "[, 1] Syntax error: illegal character '\x80'"},
      {"[A @3]", "[, 1] Syntax error: pointer index (3) is out of bounds (2)"},
      {"[A @99999999999999999999999]",
       "[, 1] Syntax error: pointer index (9223372036854775807) is out of bounds (2)"},
      {"[A @x]", "[, 1] Syntax error: no composite object named 'x' found"},
      {"[A 1",
       "[, 1] Syntax error: illegal nesting (check number of opening and closing square "
       "brackets): '[A' of line 1 is not closed"},
      {"[A",
       "[, 1] Syntax error: illegal nesting (check number of opening and closing square "
       "brackets): '[A' of line 1 is not closed"},
      {"[A [A 1]",
       "[, 1] Syntax error: illegal nesting (check number of opening and closing square "
       "brackets): '[A' of line 1 is not closed"},
      // The innermost composite still open is named, by the line of its bracket.
      {"[B\n 1\n [D:x /a 2\n\n",
       "[, 5] Syntax error: illegal nesting (check number of opening and closing square "
       "brackets): '[D' of line 3 is not closed"},
      {"[B\n [A 1\n ]\n",
       "[, 4] Syntax error: illegal nesting (check number of opening and closing square "
       "brackets): '[B' of line 1 is not closed"},
      {"]", "[, 1] Syntax error: composite not opened"},
      {"[a", "[, 1] Syntax error: invalid composite type 'a'"},
      {"[A:1x", "[, 1] Syntax error: invalid composite ident '1'"},
      {"[X]", "[, 1] Syntax error: unknown composite type 'X'"},
      {"[A [D:a] [D:A]]",
       "[, 1] Syntax error: TSLDictionary.AddObject: object with name 'A' already exists"},
      {"'@4x'", "[, 1] Syntax error: illegal escape sequence in string '@...'"},
      {"'abcdefghijkl@4x'",
       "[, 1] Syntax error: illegal escape sequence in string 'abcdefghij...@...'"},
      {"'abc", "[, 1] Syntax error: missing string termination in string 'abc'"},
      {"'abcdefghijkl", "[, 1] Syntax error: missing string termination in string 'abcdefghij...'"},
      {"'abc@", "[, 1] Syntax error: missing string termination in string 'abc'"},
      {"'abc@4", "[, 1] Syntax error: missing string termination in string 'abc'"},
      {"#2", "[, 1] Syntax error: invalid boolean '#2'"},
      {"/1", "[, 1] Syntax error: invalid ident character '1' after '/'"},
      {"/a..b", "[, 1] Syntax error: invalid ident character '.' after '/'"},
      {"/a. ", "[, 1] Syntax error: invalid ident character ' ' after '/'"},
      {"@-1", "[, 1] Syntax error: invalid pointer '@-'"},
      {"/", "[, 1] Syntax error: unexpected end of text after '/'"},
      {"/a.", "[, 1] Syntax error: unexpected end of text after '/a.'"},
      {"#", "[, 1] Syntax error: unexpected end of text after '#'"},
      {"@", "[, 1] Syntax error: unexpected end of text after '@'"},
      {"[", "[, 1] Syntax error: unexpected end of text after '['"},
      {"[A:", "[, 1] Syntax error: unexpected end of text after '[A:'"},
      {"99999999999999999999",
       "[, 1] Syntax error: '99999999999999999999' is not a valid integer value"},
      {"1e999", "[, 1] Syntax error: '1e999' is not a valid floating point value"},
      {"[D a 1]", "[, 1] Syntax error: executable key 'a' in dictionary "},
      {"[R 1 2]", "[, 1] Syntax error: Invalid class typecast"},
      // CR, LF and CR LF each end one line.
      {"[A\r\r\r1 @5]", "[, 4] Syntax error: pointer index (5) is out of bounds (2)"},
      {"[A\n\n\n1 @5]", "[, 4] Syntax error: pointer index (5) is out of bounds (2)"},
      {"[A\r\n\r\n\r\n1 @5]", "[, 4] Syntax error: pointer index (5) is out of bounds (2)"},
      {"% a comment\n% and another\n.", "[, 3] Syntax error: illegal character '.'"},
  };
  ExpectCases(std::begin(cases), std::end(cases));
}

TEST(StreamDecoderTest, TheErrorPrefixNamesTheFileWithoutFolder) {
  EXPECT_EQ(MessageOf([] { DecodeText("\r\n]", false, "C:\\Data\\Settings.stx"); }),
            "[Settings.stx, 2] Syntax error: composite not opened");
  EXPECT_EQ(MessageOf([] { DecodeText("]", false, "archive://Archives\\Config\\VendorInfo.stx"); }),
            "[VendorInfo.stx, 1] Syntax error: composite not opened");
}

TEST(StreamDecoderTest, ThePartsExampleDecodesToItsValues) {
  // Cfg is composite 1 and List is composite 2, so /Again @2 refers to List.
  const TRef<TSLObject> value = DecodeText(
      "% axis settings\r\n"
      "[D:Cfg /Name 'Axis 1' /Speed 1.5 /Steps 400 /On #1 /List [A 1 2] /Again @2 /Run [B Speed 2 "
      "mul] ]");
  const auto& cfg = As<TSLDictionary>(value.Get());
  EXPECT_EQ(cfg.Name(), "Cfg");
  ASSERT_EQ(cfg.GetCount(), 7);
  EXPECT_EQ(cfg.GetString("Name"), "Axis 1");
  EXPECT_EQ(cfg.GetReal("Speed"), 1.5);
  EXPECT_EQ(cfg.GetInteger("Steps"), 400);
  EXPECT_TRUE(cfg.GetBoolean("On"));
  EXPECT_EQ(As<TSLArray>(cfg.GetObjWithName("List")).GetInteger(1), 2);
  // Compares addresses: a back-reference gives the same object and not a copy, so a change through
  // one name shows under the other.
  EXPECT_EQ(cfg.GetObjWithName("Again"), cfg.GetObjWithName("List"));
  const auto& run = As<TSLBlock>(cfg.GetObjWithName("Run"));
  ASSERT_EQ(run.GetCount(), 3);
  // Speed has no slash here and is therefore executable, unlike the key /Speed in the dictionary
  // above.
  EXPECT_TRUE(run.GetObjAtIndex(0)->IsExecutable());
  EXPECT_EQ(As<TSLIdent>(run.GetObjAtIndex(2)).Name(), "mul");
  EXPECT_EQ(value->RefCount(), 1);  // held by the caller only
}

TEST(StreamDecoderTest, BackReferencesShareTheComposite) {
  const TRef<TSLObject> value = DecodeText("[A 1 [A 2] @2]");
  const auto& outer = As<TSLArray>(value.Get());
  // The outer array is number 1 and the inner one number 2, so elements 1 and 2 must be one
  // object.
  EXPECT_EQ(outer.GetObjAtIndex(1), outer.GetObjAtIndex(2));

  const TRef<TSLObject> self = DecodeText("[D:cfg /self @cfg]");
  auto& dictionary = As<TSLDictionary>(self.Get());
  EXPECT_EQ(dictionary.GetObjWithName("self"), self.Get());
  dictionary.Clear();  // breaks the cycle
}

TEST(StreamDecoderTest, ARecordTypeIsDeclaredOnceAndShared) {
  // The outer array is 1, the first record 2 and the dictionary Pt 3, so @3 makes the second
  // record reuse the declared type. Values go to fields by position: [A 3 4] gives x 3 and y 4.
  const TRef<TSLObject> value = DecodeText("[A [R [D:Pt /x 0 /y 0] [A 1 2]] [R @3 [A 3 4]]]");
  const auto& records = As<TSLArray>(value.Get());
  const auto& first = As<TSLRecord>(records.GetObjAtIndex(0));
  const auto& second = As<TSLRecord>(records.GetObjAtIndex(1));
  // The same address, not merely equal fields: both records hold one type object.
  EXPECT_EQ(first.RecordType(), second.RecordType());
  EXPECT_EQ(second.GetTypeName(), "Pt");
  EXPECT_EQ(As<TSLLongint>(second.GetObjWithName("y")).Value(), 4);
}

TEST(StreamDecoderTest, DebugInformationTellsWhereEachTokenStood) {
  const TRef<TSLObject> value = DecodeText("[A 12\r\nabc\n'x y' [B]]", true);
  const auto& array = As<TSLArray>(value.Get());
  const struct {
    // A plain pointer that holds no reference; value must stay alive until the loop is done.
    const TSLObject* element;
    int32_t pos, length, line;
  } cases[] = {
      {value.Get(), 0, 2, 1},
      {array.GetObjAtIndex(0), 3, 2, 1},
      {array.GetObjAtIndex(1), 7, 3, 2},
      {array.GetObjAtIndex(2), 11, 5, 3},
      {array.GetObjAtIndex(3), 17, 2, 3},
  };
  for (const auto& c : cases) {
    const TDbgInfo* info = c.element->DebugInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetTokPos(), c.pos);
    EXPECT_EQ(info->GetTokLength(), c.length);
    EXPECT_EQ(info->GetTokLine(), c.line);
    EXPECT_FALSE(info->GetBreakpoint());
  }
  EXPECT_EQ(DecodeText("abc")->DebugInfo(), nullptr);
}

TEST(StreamDecoderTest, DebugInformationCarriesTheStorageAndTheOffset) {
  const auto text = MakeRef<TSLStringStream>();
  text->SetText("\r\nabc");
  text->SetStorageID(9);
  TSLLookaheadStream stream(text.Get());
  // The offset is added to every token position and may make it negative: abc stands at byte 2
  // after the CR LF, which gives -6.
  stream.SetPositionOffset(-8);
  const TRef<TSLObject> value = CreateScriptTextDecoder()->Decode(stream, true);
  EXPECT_EQ(value->DebugInfo()->GetStorageID(), 9);
  EXPECT_EQ(value->DebugInfo()->GetTokPos(), 2 - 8);
}

TEST(StreamDecoderTest, AFailedDecodeLeavesNothingAlive) {
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  // Counted after the decoder is made, so that the objects it keeps for itself are in both counts.
  const int32_t before = RefObjManager.LiveObjects();
  // Each text builds references that lead back to a composite still being read, such as @1 inside
  // the first array, and then fails. Reference counts alone would not free such cycles, so the
  // decoder has to break them when it gives up.
  for (const char* text :
       {"[A @1 [D:d /me @d /x @9]]", "[A @1 [R [D /r @3] [A]] 'x", "[A [A @1] 'x"}) {
    const auto stream = MakeRef<TSLStringStream>();
    stream->SetText(text);
    TSLLookaheadStream reader(stream.Get());
    EXPECT_NE(MessageOf([&] { decoder->Decode(reader, true); }), "(no error)") << text;
  }
  EXPECT_EQ(RefObjManager.LiveObjects(), before);
  // A record takes only its first two objects; a third that holds itself is dropped all the same.
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText("[A [R [D:Pt /x 1] [A 2] [A:loop @loop]] 5]");
  TSLLookaheadStream reader(stream.Get());
  // The decoded value is a temporary that dies with this statement, so it is no longer alive at
  // the count below.
  EXPECT_EQ(test::EncodeText(decoder->Decode(reader, false).Get()),
            "[A [R [D:Pt /x 1 ] [A 2 ] ] 5 ] ");
  EXPECT_EQ(RefObjManager.LiveObjects(), before + 2);  // the stream and its reader
}

TEST(StreamDecoderTest, NamesAndNumbersStartAfreshWithEveryText) {
  // One decoder serves all four texts, because the test is about what it carries over from one to
  // the next.
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  const auto decode = [&](const char* text) {
    const auto stream = MakeRef<TSLStringStream>();
    stream->SetText(text);
    TSLLookaheadStream reader(stream.Get());
    return decoder->Decode(reader, false);
  };
  EXPECT_TRUE(decode("[A:a [A]]"));
  // Fails with two composites opened and the names b and a taken, the state most likely to leak
  // into the next text.
  EXPECT_EQ(MessageOf([&] { decode("[A:b [A:a]"); }),
            "[, 1] Syntax error: illegal nesting (check number of opening and closing square "
            "brackets): '[A' of line 1 is not closed");
  // Index 2 would be within bounds if the composites of the text before were still counted.
  EXPECT_EQ(MessageOf([&] { decode("[A @2]"); }),
            "[, 1] Syntax error: pointer index (2) is out of bounds (2)");
  // A name used twice within one text is an error, so a and b can be given again only if the
  // earlier ones are forgotten.
  EXPECT_EQ(test::EncodeText(decode("[A:a [A:b]]").Get()), "[A:a [A:b ] ] ");
}

TEST(StreamDecoderTest, CompositeClassesAreRegisteredOncePerLetter) {
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  // The new decoder already has a class for the letter A, so another one is refused even though it
  // is the same class.
  EXPECT_EQ(MessageOf([&] { decoder->RegisterComposite(MakeRef<TSLArray>().Get()); }),
            "Internal error: composite of type 'A' is already registered");
}

TEST(StreamDecoderTest, TheRestOfTheTextStaysUnread) {
  const auto text = MakeRef<TSLStringStream>();
  text->SetText("[A 1] 2 3");
  TSLLookaheadStream stream(text.Get());
  CreateScriptTextDecoder()->Decode(stream, false);
  // [A 1] takes bytes 0 to 4. Reading stops right behind its bracket, and the next byte to come is
  // the space before the 2.
  EXPECT_EQ(stream.GetPosition(), 5);
}

}  // namespace
}  // namespace tav
