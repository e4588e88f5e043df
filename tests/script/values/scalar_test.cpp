/*
 * Covers the single values of the script language: integers, reals, texts, booleans and names. The
 * first tests parse and produce text and convert between number forms; the later ones work through
 * what the classes share, which is comparison, assignment, copying, encoding and class tests.
 * Calls that fail raise an error with a fixed text, and where a value was to be set, the tests
 * check that the old one is still there. Many tests are tables whose loop prints the case that
 * failed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "runtime/text/number_text.h"
#include "script/values/sl_boolean.h"
#include "script/values/sl_double.h"
#include "script/values/sl_ident.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "tests/script/script_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

TEST(ScalarTest, RealTextHas15SignificantDigitsInTheGeneralForm) {
  // The exponent form takes over where the fixed one gets long: 123456789012345 has 15 digits and
  // stays, 1e15 would need 16 and becomes 1E15. On the small side 0.0001 stays, while 0.000001
  // becomes 1E-6. Whole numbers have no point here, so 100.0 gives 100.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {100.0, "100"},
      {0.5, "0.5"},
      {0.000001, "1E-6"},
      {0.0000015, "1.5E-6"},
      {0.0001, "0.0001"},
      {1e20, "1E20"},
      {-2.5, "-2.5"},
      {0.0, "0"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3.0, "0.333333333333333"},
      {2.0 / 3.0, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1e15, "1E15"},
      {-1.25e-300, "-1.25E-300"},
      {std::numeric_limits<double>::max(), "1.79769313486232E308"},
      {std::nan(""), "NAN"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {-std::numeric_limits<double>::infinity(), "-INF"},
  };
  // The digits are rounded, so the text need not give the same double back: the largest one, about
  // 1.7976931348623157E308, becomes 1.79769313486232E308, which is already above the range.
  for (const auto& c : cases) EXPECT_EQ(TSLDouble(c.value).GetAsString(), c.text) << c.text;
  EXPECT_EQ(TSLLongint(-42).GetAsString(), "-42");
  EXPECT_EQ(TSLLongint(std::numeric_limits<int64_t>::min()).GetAsString(), "-9223372036854775808");
}

TEST(ScalarTest, IntegerTextIsDecimalOrDollarHexadecimal) {
  // The sign stands before the dollar, so -$10 is -16. Sixteen hexadecimal digits fill the 64 bits
  // as they are, which makes $FFFFFFFFFFFFFFFF equal to -1, while a seventeenth digit is refused
  // below.
  const struct {
    const char* text;
    int64_t value;
  } good[] = {
      {"42", 42},
      {"-42", -42},
      {"+7", 7},
      {"  5", 5},
      {"$ff", 255},
      {"$FF", 255},
      {"-$10", -16},
      {"$FFFFFFFFFFFFFFFF", -1},
      {"9223372036854775807", std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
  };
  for (const auto& c : good) {
    TSLLongint number;
    number.SetAsString(c.text);
    EXPECT_EQ(number.Value(), c.value) << c.text;
  }
  // Blanks are accepted in front of the number, as the table above shows, but not behind it. The
  // start value 7 proves that a refused text changes nothing.
  for (const char* text : {"", "abc", "1.5", "12 ", "1e3", "$", "$g", "- 1", "9223372036854775808",
                           "-9223372036854775809", "$10000000000000000", "0x10"}) {
    TSLLongint number(7);
    EXPECT_EQ(MessageOf([&] { number.SetAsString(text); }),
              "'" + std::string(text) + "' is not a valid integer value");
    EXPECT_EQ(number.Value(), 7) << text;
  }
}

TEST(ScalarTest, RealTextUsesAPointAndAnOptionalExponent) {
  // A number too small for a double becomes zero, as with 1e-400, while the too large 1e400 is
  // refused below. Reals also allow a blank behind the number, which integers do not.
  const struct {
    const char* text;
    double value;
  } good[] = {
      {"1.5", 1.5}, {"-2.5e3", -2500.0}, {"1e5", 100000.0}, {" 3 ", 3.0},    {".5", 0.5},
      {"1.", 1.0},  {"1E-6", 0.000001},  {"+4", 4.0},       {"1e-400", 0.0},
  };
  for (const auto& c : good) {
    TSLDouble number;
    number.SetAsString(c.text);
    EXPECT_EQ(number.Value(), c.value) << c.text;
  }
  // The C function strtod would accept inf, nan and 0x10, so the parser has to be stricter than
  // that function.
  for (const char* text :
       {"", "abc", "1,5", "1e", "1e+", ".", "inf", "nan", "1e400", "0x10", "1 2"}) {
    TSLDouble number(7);
    EXPECT_EQ(MessageOf([&] { number.SetAsString(text); }),
              "'" + std::string(text) + "' is not a valid floating point value");
    EXPECT_EQ(number.Value(), 7) << text;
  }
}

TEST(ScalarTest, NumbersConvertBetweenTheirForms) {
  // Reading a real as an integer cuts the fraction off towards zero, so -3.7 gives -3 and not -4.
  EXPECT_EQ(TSLDouble(3.7).GetAsInteger(), 3);
  EXPECT_EQ(TSLDouble(-3.7).GetAsInteger(), -3);
  EXPECT_EQ(TSLDouble(-2.5).GetAsInteger(), -2);
  // Storing a real in an integer rounds instead, with halves going to the even neighbour: 2.5
  // gives 2 and 3.5 gives 4. The two ways differ for the same number, as 3.7 is read as 3 but
  // would be stored as 4.
  const struct {
    double real;
    int64_t rounded;
  } rounding[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.6, 3}, {-0.4, 0}};
  for (const auto& c : rounding) {
    TSLLongint number;
    number.SetAsReal(c.real);
    EXPECT_EQ(number.Value(), c.rounded) << c.real;
  }
  TSLLongint integer;
  integer.SetAsBoolean(true);
  // True is -1 in an integer but 1.0 in a real, so code must test for nonzero and not for 1.
  EXPECT_EQ(integer.Value(), -1);
  integer.SetAsBoolean(false);
  EXPECT_EQ(integer.Value(), 0);
  TSLDouble real;
  real.SetAsBoolean(true);
  EXPECT_EQ(real.Value(), 1.0);
  real.SetAsInteger(5);
  EXPECT_EQ(real.Value(), 5.0);
  EXPECT_EQ(TSLLongint(7).GetAsReal(), 7.0);
  EXPECT_TRUE(TSLLongint(2).GetAsBoolean());
  EXPECT_FALSE(TSLLongint(0).GetAsBoolean());
  EXPECT_TRUE(TSLDouble(0.5).GetAsBoolean());
  EXPECT_FALSE(TSLDouble(0.0).GetAsBoolean());
  // NaN counts as false although NaN != 0 holds in C++, so a plain comparison with zero would not
  // do.
  EXPECT_FALSE(TSLDouble(std::nan("")).GetAsBoolean());
  EXPECT_EQ(TSLBoolean(true).GetAsString(), "true");
  EXPECT_EQ(TSLBoolean(false).GetAsString(), "false");
}

TEST(ScalarTest, RealsOutsideTheIntegerRangeAreRefused) {
  const std::string invalid = "Invalid floating point operation";
  // Casting such a real to int64_t is undefined in C++, so the range has to be checked before the
  // cast, and before anything is stored: the integer keeps its 9.
  for (const double real : {1e30, -1e30, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(MessageOf([&] { TSLDouble(real).GetAsInteger(); }), invalid) << real;
    TSLLongint integer(9);
    EXPECT_EQ(MessageOf([&] { integer.SetAsReal(real); }), invalid) << real;
    EXPECT_EQ(integer.Value(), 9);
  }
}

TEST(ScalarTest, EqualityIsDecidedInTheReceiversKind) {
  const auto integer = [](int64_t v) { return MakeRef<TSLLongint>(v); };
  const auto real = [](double v) { return MakeRef<TSLDouble>(v); };
  const auto text = [](const char* v) { return MakeRef<TSLString>(v); };
  // The other number is taken in the receiver's kind, so the answer can depend on who asks:
  // integer 3 sees 3.7 cut to 3 and says equal, while real 3.7 sees 3.0 and does not. Reals
  // without an integer form give false here, although GetAsInteger raises an error for them. Names
  // compare by case but ignore the executable flag.
  const struct {
    const char* name;
    TRef<TSLObject> receiver;
    TRef<TSLObject> other;
    bool equal;
  } cases[] = {
      {"integer 3 asks real 3.7", integer(3), real(3.7), true},
      {"real 3.7 asks integer 3", real(3.7), integer(3), false},
      {"real 3.0 asks integer 3", real(3.0), integer(3), true},
      {"integer 3 asks integer 3", integer(3), integer(3), true},
      {"integer asks real beyond its range", integer(0), real(1e30), false},
      {"integer asks NaN", integer(0), real(std::nan("")), false},
      {"integer asks text", integer(3), text("3"), false},
      {"text abc asks ABC", text("abc"), text("ABC"), false},
      {"text abc asks abc", text("abc"), text("abc"), true},
      {"executable abc asks literal abc", MakeRef<TSLIdent>("abc", true),
       MakeRef<TSLIdent>("abc", false), true},
      {"name abc asks name Abc", MakeRef<TSLIdent>("abc"), MakeRef<TSLIdent>("Abc"), false},
      {"name asks text", MakeRef<TSLIdent>("abc"), text("abc"), false},
      {"true asks true", MakeRef<TSLBoolean>(true), MakeRef<TSLBoolean>(true), true},
      {"true asks false", MakeRef<TSLBoolean>(true), MakeRef<TSLBoolean>(false), false},
      {"boolean asks integer", MakeRef<TSLBoolean>(true), integer(-1), false},
      {"integer asks nothing", integer(0), nullptr, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.receiver->IsEqual(c.other.Get()), c.equal) << c.name;
}

TEST(ScalarTest, AssignmentTakesTheValueOfTheSameClassOnly) {
  TSLLongint integer(1);
  integer.AssignObject(MakeRef<TSLLongint>(5).Get());
  EXPECT_EQ(integer.Value(), 5);
  // Both are number classes, yet 2.0 is not converted to 2; null is refused with the same text.
  EXPECT_EQ(MessageOf([&] { integer.AssignObject(MakeRef<TSLDouble>(2.0).Get()); }),
            "Invalid class typecast");
  EXPECT_EQ(MessageOf([&] { integer.AssignObject(nullptr); }), "Invalid class typecast");
  EXPECT_EQ(integer.Value(), 5);

  TSLString text("a");
  text.AssignObject(MakeRef<TSLString>("b").Get());
  EXPECT_EQ(text.Value(), "b");
  TSLBoolean flag(false);
  flag.AssignObject(MakeRef<TSLBoolean>(true).Get());
  EXPECT_TRUE(flag.Value());
  TSLDouble real(0);
  real.AssignObject(MakeRef<TSLDouble>(1.5).Get());
  EXPECT_EQ(real.Value(), 1.5);

  TSLIdent name("a", true);
  name.AssignObject(MakeRef<TSLIdent>("b", false).Get());
  EXPECT_EQ(name.Name(), "b");
  EXPECT_TRUE(name.IsExecutable());  // the flag stays
}

TEST(ScalarTest, CopiesAreEqualNewAndWithoutDebugInformation) {
  // OnLine gives each value a source line, which the copy must not take along and the original
  // must not lose.
  const TRef<TSLObject> values[] = {
      test::OnLine(MakeRef<TSLLongint>(3), 2),       test::OnLine(MakeRef<TSLDouble>(2.5), 2),
      test::OnLine(MakeRef<TSLString>("x"), 2),      test::OnLine(MakeRef<TSLBoolean>(true), 2),
      test::OnLine(MakeRef<TSLIdent>("n", true), 2),
  };
  for (const TRef<TSLObject>& value : values) {
    const TRef<TSLObject> copy = value->CopyObject();
    EXPECT_NE(copy.Get(), value.Get());
    EXPECT_EQ(copy->ClassName(), value->ClassName());
    EXPECT_TRUE(copy->IsEqual(value.Get())) << value->ClassName();
    EXPECT_EQ(copy->IsExecutable(), value->IsExecutable());
    EXPECT_EQ(copy->RefCount(), 1);  // held by the caller only
    EXPECT_EQ(copy->DebugInfo(), nullptr);
    EXPECT_EQ(GetElementLineText(value.Get()), "2");
  }
  EXPECT_EQ(MakeRef<TSLLongint>(4)->Copy()->Value(), 4);
  EXPECT_EQ(MakeRef<TSLString>("s")->Copy()->Value(), "s");
  EXPECT_TRUE(MakeRef<TSLBoolean>(true)->Copy()->Value());
}

TEST(ScalarTest, ValuesWriteThemselvesThroughTheEncoder) {
  test::TRecordingEncoder encoder;
  TSLLongint(-5).Encode(encoder);
  TSLDouble(2.5).Encode(encoder);
  TSLString("it's").Encode(encoder);
  TSLBoolean(true).Encode(encoder);
  TSLIdent("run", true).Encode(encoder);
  TSLIdent("name", false).Encode(encoder);
  // The text it's arrives unescaped, since quoting is the work of the encoder and not of the
  // value.
  EXPECT_EQ(encoder.calls, (std::vector<std::string>{"integer -5", "real 2.5", "string it's",
                                                     "boolean #1", "ident run", "ident /name"}));
}

TEST(ScalarTest, OperationsAClassLacksRaiseMethodNotImplemented) {
  const TRef<TSLObject> base = MakeRef<TSLObject>();
  const TRef<TSLObject> text = MakeRef<TSLString>("x");
  test::TRecordingEncoder encoder;
  // Asking for the flag is answered with false on the base class; only setting it raises an error.
  EXPECT_FALSE(base->IsExecutable());
  EXPECT_EQ(MessageOf([&] { base->SetExecutable(true); }),
            "TSLObject.SetExecutable: method not implemented");
  EXPECT_EQ(MessageOf([&] { base->Encode(encoder); }), "TSLObject.Encode: method not implemented");
  EXPECT_EQ(MessageOf([&] { base->AssignObject(text.Get()); }),
            "TSLObject.AssignObject: method not implemented");
  EXPECT_EQ(MessageOf([&] { base->CopyObject(); }), "TSLObject.CopyObject: method not implemented");
  EXPECT_EQ(MessageOf([&] { base->IsEqual(text.Get()); }),
            "TSLObject.IsEqual: method not implemented");
  // The message names the class of the object itself, even though text is held as a TSLObject
  // reference.
  EXPECT_EQ(MessageOf([&] { text->SetExecutable(true); }),
            "TSLString.SetExecutable: method not implemented");
  EXPECT_EQ(MessageOf([&] { text->MethodNotImplemented("Execute"); }),
            "TSLString.Execute: method not implemented");
}

TEST(ScalarTest, ClassTestsAcceptDerivedClasses) {
  const TRef<TSLObject> integer = MakeRef<TSLLongint>(1);
  EXPECT_TRUE(Is<TSLLongint>(integer.Get()));
  EXPECT_TRUE(Is<TSLNumber>(integer.Get()));
  EXPECT_TRUE(Is<TSLObject>(integer.Get()));
  EXPECT_FALSE(Is<TSLDouble>(integer.Get()));
  // Null belongs to no class, so Is can be asked without a null check first, and a true answer
  // means there is an object.
  EXPECT_FALSE(Is<TSLLongint>(nullptr));
  EXPECT_EQ(As<TSLNumber>(integer.Get()).GetAsInteger(), 1);
  EXPECT_EQ(MessageOf([&] { As<TSLString>(integer.Get()); }), "Invalid class typecast");
}

}  // namespace
}  // namespace tav
