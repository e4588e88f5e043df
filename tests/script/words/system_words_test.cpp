/*
 * Checks the basic words of the script language: stack, arithmetic, logic, comparison, conversion,
 * collections and object handles. The rows are scripts for ExpectWordCases, and many sit at the
 * edge of a number range, where a narrower integer type or a different rounding would change the
 * result. Two ideas return throughout. A name pushes the shared object, so a word that changes its
 * operand changes the definition too, and a word that computes must therefore produce a new value.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/script/word_cases.h"

namespace tav {
namespace {

using test::Caught;
using test::ExpectWordCases;

// index counts from the top, but the error names the position from the bottom. After "7 8 9 3
// index" takes its 3, three operands remain and 3 - 1 - 3 = -1 is reported; for "7 -1 index" it is
// 1 - 1 + 1 = 1. An index beyond 32 bits must fail as well and not wrap round to a valid one.
// assign needs both operands to be of a fitting class.
TEST(SystemWordsTest, StackWords) {
  ExpectWordCases({
      {"1 2 pop", "1"},
      {"pop", "error: TSLStack.DelObjAtIndex: index (-1) out of bounds (0)"},
      {"1 dup", "1 1"},
      {"1 2 exch", "2 1"},
      {"1 exch", "error: TSLStack.ObjectAtIndex: no object to fetch at index -1"},
      {"7 8 9 0 index", "7 8 9 9"},
      {"7 8 9 2 index", "7 8 9 7"},
      {"7 8 9 3 index", "error: TSLStack.ObjectAtIndex: no object to fetch at index -1"},
      {"7 -1 index", "error: TSLStack.ObjectAtIndex: no object to fetch at index 1"},
      {"7 99999999999 index", "error: TSLStack.ObjectAtIndex: no object to fetch at index 1"},
      {"1 'a' assign", "error: Invalid class typecast"},
      {"5 7 assign", "7"},
  });
}

// add on an array appends in place and pushes nothing. Used directly on list it therefore changes
// the definition, while after dup or index it changes a copy, and the list below stays [A 1 ].
// assign writes into the object that the name refers to. A copied block comes out as a plain
// array.
TEST(SystemWordsTest, DupCopiesAndAssignChangesTheSharedObject) {
  ExpectWordCases(
      {
          {"list 2 add list", "[A 1 2 ]"},
          {"list dup 2 add", "[A 1 ]"},
          {"list 0 index 2 add", "[A 1 ]"},
          {"list [A 5 ] assign pop list", "[A 5 ]"},
          {"[B 1 ] dup", "[B 1 ] [A 1 ]"},
      },
      {{"list", "[A 1 ]"}});
}

// Integers wrap at 64 bits, and div gives a real even for two integers. idiv cuts towards zero and
// mod takes the sign of the left operand: -7 idiv 2 is -3, which leaves -7 + 6 = -1. The smallest
// integer divided by -1 needs care, because the quotient does not fit and C++ leaves that division
// undefined. shr fills with zeros, so -1 shifted by 60 is 15. A shift by 65 clears the value, yet
// one by 256 acts like 0.
TEST(SystemWordsTest, Arithmetic) {
  ExpectWordCases({
      {"1 2 add", "3"},
      {"1 2.5 add", "3.5"},
      {"1.5 2 add", "3.5"},
      {"'ab' 'cd' add", "'abcd'"},
      {"[A 1 ] 'x' add", ""},
      {"#1 1 add",
       "error: Procedure 'TSLAddProcedure' doesn't work on object with class TSLBoolean"},
      {"1 'a' add", "error: Invalid class typecast"},
      {"'a' 1 add", "error: Invalid class typecast"},
      {"9223372036854775807 1 add", "-9223372036854775808"},
      {"5 7 sub", "-2"},
      {"5.5 1 sub", "4.5"},
      {"6 7 mul", "42"},
      {"2 0.5 mul", "1.0"},
      {"4611686018427387904 2 mul", "-9223372036854775808"},
      {"1 2 div", "0.5"},
      {"1.0 4 div", "0.25"},
      {"1 0 div", "error: Floating point division by zero"},
      {"1 0.0 div", "error: Floating point division by zero"},
      {"0 0 div", "error: Invalid floating point operation"},
      {"-7 2 idiv", "-3"},
      {"7 -2 idiv", "-3"},
      {"-7 2 mod", "-1"},
      {"7 -2 mod", "1"},
      {"1 0 idiv", "error: Division by zero"},
      {"1 0 mod", "error: Division by zero"},
      {"-9223372036854775808 -1 idiv", "-9223372036854775808"},
      {"-9223372036854775808 -1 mod", "0"},
      {"1.5 2 idiv", "error: Invalid class typecast"},
      {"5 neg", "-5"},
      {"-2.5 neg", "2.5"},
      {"-5 abs", "5"},
      {"-2.5 abs", "2.5"},
      {"'a' abs", "error: Procedure 'TSLAbsProcedure' doesn't work on object with class TSLString"},
      {"1 65 shl", "0"},
      {"1 63 shl", "-9223372036854775808"},
      {"1 256 shl", "1"},
      {"-1 60 shr", "15"},
      {"-1 64 shr", "0"},
      {"-1 127 shr", "0"},
  });
}

// A result written into the left operand would be cheaper but would change n, r or the element of
// list as well. In the fourth row the stored 5 has to stay 5 while 1 is added to it. The loop adds
// 1, 2 and 3 to 0, and the sum 6 times 10 gives 60.
TEST(SystemWordsTest, ArithmeticNeverChangesAValueHeldElsewhere) {
  ExpectWordCases(
      {
          {"n 1 add n", "6 5"},
          {"r 1.5 sub r", "1.0 2.5"},
          {"2 3 add dup 1 add", "5 6"},
          {"list 0 2 3 add put list 0 get 1 add list", "6 [A 5 ]"},
          {"0 1 1 3 [B add ] for 10 mul", "60"},
      },
      {{"n", "5"}, {"r", "2.5"}, {"list", "[A 0 ]"}});
}

// power works on integers and wraps, so 2 to the 64th is 0, and a negative exponent gives 1. With
// only the low 32 bits of 4294967297 the exponent would be 1 and the result 3. exp and ln accept
// reals alone. logx takes the base first and integers for both: 1152921504606846976 is 2 to the
// 60th, and 60 / 3 = 20 for base 8. With base 1 the divisor is zero, so 5 gives a division by zero
// and 1 gives 0 / 0, an invalid operation.
TEST(SystemWordsTest, RealFunctions) {
  // atan takes y before x, so "0.0 -1.0" is the angle pi. round goes to the even neighbour at a
  // half: 2.5 becomes 2 and 3.5 becomes 4. trunc fails for 1e300, which no 64-bit integer can
  // hold.
  ExpectWordCases({
      {"16 sqrt", "4.0"},
      {"2.25 sqrt", "1.5"},
      {"-1 sqrt", "error: Invalid floating point operation"},
      {"5 2 power", "25"},
      {"5 0 power", "1"},
      {"5 -3 power", "1"},
      {"2 62 power", "4611686018427387904"},
      {"2 64 power", "0"},
      {"3 4294967297 power", "7473929035676909571"},  // the whole exponent, not its low 32 bits
      {"-1 9223372036854775807 power", "-1"},
      {"2.0 10.0 exp", "1024.0"},
      {"2 10.0 exp", "error: Invalid class typecast"},
      {"0.0 -1.0 exp", "error: Floating point division by zero"},
      {"-8.0 0.5 exp", "error: Invalid floating point operation"},
      {"1.0 ln", "0.0"},
      {"0.0 ln", "error: Floating point division by zero"},
      {"-1.0 ln", "error: Invalid floating point operation"},
      {"1 ln", "error: Invalid class typecast"},
      {"8.0 log2", "3.0"},
      {"1000.0 log10", "3.0"},
      {"2 1024 logx", "10.0"},
      {"8 1152921504606846976 logx", "20.0"},  // beyond 32 bits
      {"1 5 logx", "error: Floating point division by zero"},
      {"1 1 logx", "error: Invalid floating point operation"},
      {"2 0 logx", "error: Floating point division by zero"},
      {"2 -4 logx", "error: Invalid floating point operation"},
      {"0.0 sin", "0.0"},
      {"0.0 cos", "1.0"},
      {"1.0 0.0 atan 2.0 mul", "3.141592653589793"},
      {"0.0 -1.0 atan", "3.141592653589793"},
      {"2.5 round", "2"},
      {"3.5 round", "4"},
      {"-2.5 round", "-2"},
      {"7 round", "7"},
      {"-2.5 trunc", "-2"},
      {"2.7 trunc", "2"},
      {"1e300 trunc", "error: Invalid floating point operation"},
      {"2.1 ceil", "3"},
      {"-2.1 ceil", "-2"},
      {"2.9 floor", "2"},
      {"-2.1 floor", "-3"},
      {"5 floor", "5"},
      {"1e15 ceil", "1000000000000000"},  // beyond 32 bits
      {"-1e15 floor", "-1000000000000000"},
  });
}

// Integers are combined bit by bit and booleans as truth values: 1100 and 1010 in binary give
// 1000, which is 8. not turns 0 into -1 because it flips the whole integer. The two kinds do not
// mix.
TEST(SystemWordsTest, Logic) {
  ExpectWordCases({
      {"12 10 and", "8"},
      {"12 10 or", "14"},
      {"12 10 xor", "6"},
      {"0 not", "-1"},
      {"#1 #0 and", "#0"},
      {"#1 #0 or", "#1"},
      {"#1 #1 xor", "#0"},
      {"#0 not", "#1"},
      {"#1 1 and", "error: Invalid class typecast"},
      {"'a' not", "error: Procedure 'TSLNotProcedure' doesn't work on object with class TSLString"},
  });
}

// Equality of strings is exact, but their order ignores case: 'a' comes before 'B', although its
// character code is higher, and 'abc' is ge 'ABC'. Operands of unrelated classes are simply
// unequal for eq, while lt raises an error. An integer and a real compare by value, and arrays
// compare by content.
TEST(SystemWordsTest, Comparison) {
  ExpectWordCases({
      {"1 1 eq", "#1"},
      {"1 1.0 eq", "#1"},
      {"'a' 'A' eq", "#0"},
      {"'a' 1 eq", "#0"},
      {"/a /a ne", "#0"},
      {"[A 1 ] [A 1 ] eq", "#1"},
      {"1 2 lt", "#1"},
      {"2 1.5 lt", "#0"},
      {"2 2 le", "#1"},
      {"3 2 gt", "#1"},
      {"2 2 ge", "#1"},
      {"'a' 'B' lt", "#1"},
      {"'B' 'a' lt", "#0"},
      {"'abc' 'ABC' ge", "#1"},
      {"'ab' 'abc' lt", "#1"},
      {"'a' 1 lt", "error: Invalid class typecast"},
      {"1 'a' lt", "error: Invalid class typecast"},
  });
}

// cvi cuts reals towards zero and reads strings with leading blanks or a $ for hexadecimal. cvri
// uses the digits 0 to 9 and then the letters, so 'zz' in base 36 is 35 * 36 + 35 = 1295. cvs
// takes numbers and names but refuses a string.
TEST(SystemWordsTest, Conversion) {
  // cvrls and cvrli use base 35, with upper-case letters and without the letter O. N is 23 and the
  // next digit P is 24, so 35 is written '10' and -36 is '-11'. chr keeps the low eight bits: 321
  // - 256 = 65, which is 'A'.
  ExpectWordCases({
      {"2.9 cvi", "2"},
      {"-2.9 cvi", "-2"},
      {"7 cvi", "7"},
      {"' 42' cvi", "42"},
      {"'$ff' cvi", "255"},
      {"'4x' cvi", "error: '4x' is not a valid integer value"},
      {"#1 cvi", "error: Procedure 'TSLCviProcedure' doesn't work on object with class TSLBoolean"},
      {"1.5 cvr", "1.5"},
      {"3 cvr", "3.0"},
      {"4294967296 cvr", "4294967296.0"},  // the whole integer, not its low 32 bits
      {"'2.5' cvr", "2.5"},
      {"'2,5' cvr", "error: '2,5' is not a valid floating point value"},
      {"12 cvs", "'12'"},
      {"0.5 cvs", "'0.5'"},
      {"/abc cvs", "'abc'"},
      {"'x' cvs", "error: Procedure 'TSLCvsProcedure' doesn't work on object with class TSLString"},
      {"'abc' cvn", "/abc"},
      {"255 16 cvrs", "'FF'"},
      {"-255 16 cvrs", "'-FF'"},
      {"0 2 cvrs", "'0'"},
      {"255 37 cvrs", "error: IntToStrBaseX: Base must between 2 and 36"},
      {"255 1 cvrs", "error: IntToStrBaseX: Base must between 2 and 36"},
      {"'ff' 16 cvri", "255"},
      {"'-zz' 36 cvri", "-1295"},
      {"'' 16 cvri", "0"},
      {"'1G' 16 cvri", "error: StrBaseXToInt: Invalid char 'G' in string"},
      {"'1.' 16 cvri", "error: Char36ToInt: Value has to be '0'..'9', 'A'..'Z' or 'a'..'z'"},
      {"35 cvrls", "'10'"},
      {"24 cvrls", "'P'"},
      {"-36 cvrls", "'-11'"},
      {"'P' cvrli", "24"},
      {"'10' cvrli", "35"},
      {"'O' cvrli", "error: StrChArrToInt: Invalid char 'O' in string"},
      {"'p' cvrli", "error: StrChArrToInt: Invalid char 'p' in string"},
      {"'12' chki", "#1"},
      {"'1.2' chki", "#0"},
      {"'1.2' chkr", "#1"},
      {"'x' chkr", "#0"},
      {"65 chr", "'A'"},
      {"321 chr", "'A'"},
      {"'A' ord", "65"},
      {"'ab' ord", "error: operand must be of type char (string with length 1)"},
  });
}

// The handler must find the same text in Msg that an uncaught failure reports. The @' pairs in the
// last one are escaped quotes of the printed string.
TEST(SystemWordsTest, FailuresAreScriptExceptionsWithTheTextAsMsg) {
  EXPECT_EQ(Caught("1 0 idiv"), "'Division by zero'");
  EXPECT_EQ(Caught("1 0 div"), "'Floating point division by zero'");
  EXPECT_EQ(Caught("-1.0 ln"), "'Invalid floating point operation'");
  EXPECT_EQ(Caught("'ab' ord"), "'operand must be of type char (string with length 1)'");
  EXPECT_EQ(Caught("#1 1 add"),
            "'Procedure @'TSLAddProcedure@' doesn@'t work on object with class TSLBoolean'");
}

// Putting at an index equal to the count appends to an array or a stack, and a higher index fails.
// On a dictionary put refuses an existing name, and on a record it accepts only a field that the
// type has. del raises an error for a missing name and takes it as a string too, while get wants a
// name.
TEST(SystemWordsTest, CollectionWords) {
  // @0 stands for an absent element: it takes up a place, so get must report it apart from an
  // index out of range. The index 4294967296 is limited to 2147483647 in the message; cutting it
  // to 32 bits would give 0 and fetch the first element.
  ExpectWordCases(
      {
          {"[A 1 2 3 ] count", "3"},
          {"[D /a 1 ] count", "1"},
          {"[B ] count", "0"},
          {"5 count",
           "error: Procedure 'TSLCountProcedure' doesn't work on object with class TSLLongint"},
          {"[A 1 2 3 ] 1 get", "2"},
          {"[A 1 ] 1 get", "error: TSLArray.ObjectAtIndex: no object to fetch at index 1"},
          {"[A 1 @0 ] 1 get", "error: TSLArray.Get: object at index 1 is absent"},
          {"[D /a 1 ] /A get", "1"},
          {"[D /a 1 ] 'a' get", "error: Invalid class typecast"},
          {"[D /a 1 ] /b get", "error: TSLDictionary error: no object named b"},
          {"[D /a @0 ] /A get", "error: TSLDictionary.Get: object at name 'A' is absent"},
          {"list 1 5 put list", "[A 1 5 ]"},
          {"list 0 5 put list", "[A 5 ]"},
          {"list 3 5 put", "error: TSLArray.SetObjAtIndex: index (3) out of bounds (1)"},
          {"list 4294967296 get",
           "error: TSLArray.ObjectAtIndex: no object to fetch at index 2147483647"},
          {"stack 0 get", "1"},
          {"stack 1 9 put stack", "[S 1 9 ]"},
          {"stack 2 9 put stack", "[S 1 2 9 ]"},
          {"dict /b 5 put dict", "[D /a 1 /b 5 ]"},
          {"dict /a 5 put", "error: TSLDictionary.AddObject: object with name 'a' already exists"},
          {"list 0 del list", "[A ]"},
          {"dict /a del dict", "[D ]"},
          {"dict 'A' del dict", "[D ]"},
          {"dict /c del", "error: TSLDictionary.RemoveObject: object with name 'c' not found"},
          {"point getrectype", "/Pt"},
          {"point /x 9 put point /x get", "9"},
          {"point /y 9 put", "error: TSLRecord.GetObjWithName: object with name 'y' not found"},
      },
      {{"list", "[A 1 ]"},
       {"stack", "[S 1 2 ]"},
       {"dict", "[D /a 1 ]"},
       {"point", "[R [D:Pt /x 0 ] [A 1 ] ]"}});
}

// A handle identifies one object, so naming list twice gives equal handles and a dup gives
// another. inttoobj returns the object itself, and adding to it changes list. In the second row
// exch and pop remove the list that dup left between the two handles.
TEST(SystemWordsTest, HandlesStandForTheirObjects) {
  ExpectWordCases(
      {
          {"list objtoint list objtoint eq", "#1"},
          {"list objtoint list dup objtoint exch pop eq", "#0"},
          {"list objtoint inttoobj 2 add list", "[A 1 2 ]"},
          {"123456789 inttoobj", "error: inttoobj: 123456789 is no object handle"},
          {"0 inttoobj", "error: inttoobj: 0 is no object handle"},
      },
      {{"list", "[A 1 ]"}});
  // A number that was not handed out as a handle, here a negative one, has to end in an error that
  // a script can catch.
  EXPECT_EQ(Caught("-5 inttoobj"), "'inttoobj: -5 is no object handle'");
}

}  // namespace
}  // namespace tav
