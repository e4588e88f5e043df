/*
 * Checks the script words that build arrays, dictionaries and records from operands, and those
 * that change or copy parts of them. Each test hands a table to ExpectWordCases, which compares
 * the operand stack or the error text with the second column. Where a word changes its operand in
 * place, the script names the defined object again, since a name pushes the shared object and not
 * a copy.
 */
#include <gtest/gtest.h>

#include "tests/script/word_cases.h"

namespace tav {
namespace {

using test::ExpectWordCases;

// The count on top decides how far below the top the fetch starts. In "1 2 carr" one operand is
// left for a count of 2, so index 1 - 2 = -1 is reported; cdict needs two operands for a pair, so
// "/a 1 2 cdict" gives 2 - 4 = -2.
TEST(CompositeProceduresTest, ArraysAndDictionariesFromOperands) {
  ExpectWordCases({
      {"1 2 3 3 carr", "[A 1 2 3 ]"},
      {"9 0 carr", "9 [A ]"},
      {"1 2 carr", "error: TSLStack.ObjectAtIndex: no object to fetch at index -1"},
      {"1 -1 carr", "error: TSLStack.ObjectAtIndex: no object to fetch at index 2"},
      {"1 'x' carr", "error: Invalid class typecast"},
      {"/a 1 /b 'x' 2 cdict", "[D /a 1 /b 'x' ]"},
      {"0 cdict", "[D ]"},
      {"/a 1 /A 2 2 cdict", "error: TSLDictionary.AddObject: object with name 'A' already exists"},
      {"'a' 1 1 cdict", "error: Invalid class typecast"},
      {"/a 1 2 cdict", "error: TSLStack.ObjectAtIndex: no object to fetch at index -2"},
      {"3 dict", "[D ]"},
      {"-1 dict", "[D ]"},
      {"9223372036854775807 dict", "[D ]"},
      {"[A:Tab 1 ] getident", "/Tab"},
      {"[D:Cfg ] getident", "/Cfg"},
      {"5 getident", "error: Invalid class typecast"},
  });
}

// The type dictionary supplies the defaults, so "/y 5 1" gives [A 0 5 ]. When /x is given twice,
// the pair written first wins.
TEST(CompositeProceduresTest, RecordsFromOperands) {
  ExpectWordCases(
      {
          {"0 point crec", "[R [D:Pt /x 0 /y 0 ] [A 0 0 ] ]"},
          {"/y 5 1 point crec", "[R [D:Pt /x 0 /y 0 ] [A 0 5 ] ]"},
          {"/x 1 /x 2 2 point crec", "[R [D:Pt /x 0 /y 0 ] [A 1 0 ] ]"},
          {"/y 5 1 point crec /y get", "5"},
          {"/y 5 1 point crec getrectype", "/Pt"},
          {"0 point crec /x 7 put point",
           "[D:Pt /x 0 /y 0 ]"},  // the defaults stay in the type
          {"/z 1 1 point crec",
           "error: TSLRecord.GetObjWithName: object with name 'z' not found"},
          {"/x 1 1 5 crec", "error: Invalid class typecast"},
      },
      {{"point", "[D:Pt /x 0 /y 0 ]"}});
}

// Replacing /a through puts as /A takes the new spelling and moves the entry to the end. getsubarr
// shares elements with its source, so the added 2 shows up in nested. In "list 1 list putsubarr"
// source and target are one array; reading it while writing would give [A 1 1 1 ].
TEST(CompositeProceduresTest, ElementsSetInsertedAndCopiedInRanges) {
  ExpectWordCases(
      {
          {"dict /a 5 puts dict", "[D /a 5 ]"},
          {"dict /b 5 puts dict", "[D /a 1 /b 5 ]"},
          {"dict /b 5 puts dict /A 6 puts dict", "[D /b 5 /A 6 ]"},
          {"dict 'a' 5 puts", "error: Invalid class typecast"},
          {"list 0 9 ins list", "[A 9 1 2 ]"},
          {"list 2 9 ins list", "[A 1 2 9 ]"},
          {"list 3 9 ins", "error: TSLArray.InsObjAtIndex: index (3) out of bounds (2)"},
          {"list -1 9 ins", "error: TSLArray.InsObjAtIndex: index (-1) out of bounds (2)"},
          {"[A 1 2 3 4 ] 1 2 getsubarr", "[A 2 3 ]"},
          {"[A 1 2 3 4 ] 1 0 getsubarr", "[A ]"},
          {"[A 1 2 3 4 ] 3 5 getsubarr",
           "error: TSLArray.ObjectAtIndex: no object to fetch at index 4"},
          {"[A 1 2 ] 2147483647 2 getsubarr",
           "error: TSLArray.ObjectAtIndex: no object to fetch at index 2147483647"},
          {"nested 0 1 getsubarr 0 get 2 add nested", "[A [A 1 2 ] ]"},
          {"[A 1 2 3 ] 1 [A 8 9 ] putsubarr", "[A 1 8 9 ]"},
          {"list 1 [A 8 9 ] putsubarr pop list", "[A 1 8 9 ]"},
          {"list 3 [A 8 ] putsubarr", "error: TSLArray.SetObjAtIndex: index (3) out of bounds (2)"},
          {"list 1 list putsubarr", "[A 1 1 2 ]"},
          {"list 0 5 putsubarr", "error: Invalid class typecast"},
      },
      {{"list", "[A 1 2 ]"}, {"dict", "[D /a 1 ]"}, {"nested", "[A [A 1 ] ]"}});
}

// A value inserted at 0 is read back by get at index 1, and one inserted at 1 at index 2.
TEST(CompositeProceduresTest, InsertIntoAStackCountsFromTheTop) {
  ExpectWordCases({{"stack 0 9 ins stack 1 get", "9"}, {"stack 1 9 ins stack 2 get", "9"}},
                  {{"stack", "[S 1 2 ]"}});
}

}  // namespace
}  // namespace tav
