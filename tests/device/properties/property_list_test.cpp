/*
 * Tests a property list's two parts, the info texts by language and the ordered properties with
 * unique names, and then the string, integer and floating point properties. A property holds no
 * value itself: it passes an access index and the object to its accessors and converts between
 * text and the accessor's type. The tests give it small lambdas that read and write a TInspected
 * object. Refused input is checked twice, by the message and by the object's unchanged field.
 */
#include "device/properties/property_list.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "device/properties/double_property.h"
#include "device/properties/longint_property.h"
#include "device/properties/string_property.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(PropertyListTest, AnInfoTextFallsBackToEnglishOnly) {
  TPropertyList list;
  list.AddInfoText("German", "Antrieb");
  // A German entry alone does not serve another language; the result is empty until an English one
  // exists.
  EXPECT_EQ(list.GetInfoText("French"), "");
  list.AddInfoText("English", "Drive");
  // A second entry for the same language is accepted, but the lookup ignores case and stops at the
  // first, so "Drive" still wins.
  list.AddInfoText("english", "Second drive");
  EXPECT_EQ(list.GetInfoText("French"), "Drive");
  EXPECT_EQ(list.GetInfoText("GERMAN"), "Antrieb");
}

TEST(PropertyListTest, ABreakOfTheDescriptionBecomesOneCarriageReturn) {
  TPropertyList list;
  // AddInfoText turns each break, in either case, into one "\r", and GetInfoTextHtml turns each
  // "\r" into "<p>".
  list.AddInfoText("English", "a<br>b<BR>c");
  EXPECT_EQ(list.GetInfoText("English"), "a\rb\rc");
  EXPECT_EQ(list.GetInfoTextHtml("English"), "a<p>b<p>c");
  list.SetInfoText("English", "x<BR>y");  // stored as it is
  EXPECT_EQ(list.GetInfoText("English"), "x<BR>y");
}

TEST(PropertyListTest, SetInfoTextKeepsTheLanguagesPlaceAndAppendsANewOne) {
  TPropertyList list;
  list.AddInfoText("German", "alt");
  list.AddInfoText("English", "old");
  // Matches the entry "German" without regard to case and overwrites it in place, language name
  // included, so index 0 now reads "german".
  list.SetInfoText("german", "neu");
  list.SetInfoText("French", "nouveau");
  ASSERT_EQ(list.GetInfoCount(), 3);
  EXPECT_EQ(list.GetInfoLanguage(0), "german");
  EXPECT_EQ(list.GetInfoLanguage(1), "English");
  EXPECT_EQ(list.GetInfoLanguage(2), "French");
  EXPECT_EQ(list.GetInfoText("German"), "neu");
}

TEST(PropertyListTest, AssignInfoTextsReplacesTheOwnEntries) {
  TPropertyList source;
  // SetInfoText keeps the "<BR>" in the source. The target returns "a\rb" after the assignment, so
  // the break is converted on the way.
  source.SetInfoText("English", "a<BR>b");
  source.AddInfoText("German", "c");
  TPropertyList target;
  target.AddInfoText("French", "d");
  target.AssignInfoTexts(source);
  ASSERT_EQ(target.GetInfoCount(), 2);
  EXPECT_EQ(target.GetInfoText("English"), "a\rb");
  EXPECT_EQ(target.GetInfoLanguage(1), "German");
  // Assigning a list to itself must keep its entries; clearing the target before reading the
  // source would lose both.
  target.AssignInfoTexts(target);
  EXPECT_EQ(target.GetInfoCount(), 2);
  target.ClearInfoTexts();
  EXPECT_EQ(target.GetInfoCount(), 0);
}

TEST(PropertyListTest, PropertiesKeepTheirOrderAndRefuseASecondName) {
  TPropertyList list;
  auto& name = list.AddProperty<TStringProperty>("Name");
  auto& upid = list.AddProperty<TLongintProperty>("UPID");
  // Names are compared without case, so "name" collides with "Name". The refused property must not
  // stay in the list, as the count below shows.
  EXPECT_EQ(test::MessageOf([&] { list.AddProperty<TDoubleProperty>("name"); }),
            "String list does not allow duplicates");
  ASSERT_EQ(list.GetPropertyCount(), 2);
  // The references that AddProperty returned must still denote the listed objects after further
  // properties were added.
  EXPECT_EQ(&list.GetProperty(0), &name);
  EXPECT_EQ(&list.GetProperty(1), &upid);
  EXPECT_EQ(&name.Owner(), &list);
  EXPECT_EQ(name.EditorKind, "EDIT");
  EXPECT_FALSE(name.ReadOnly);
  EXPECT_EQ(test::MessageOf([&] { list.GetProperty(2); }),
            "TPropertyList.GetProperty: index 2 out of range");
}

TEST(PropertyItemTest, TheCaptionIsTheNameUntilOneIsSet) {
  TPropertyList list;
  auto& address = list.AddProperty<TLongintProperty>("Address (HEX)");
  EXPECT_EQ(address.GetCaption(), "Address (HEX)");
  // GetCaption prefers this field once it is set; until then it returns the name.
  address.Caption = "Address";
  EXPECT_EQ(address.GetCaption(), "Address");
}

// An object whose properties the accessors reach by access index.
struct TInspected : TPropertyObject {
  // The access index selects the element, so valid indexes here are 0 and 1.
  std::string texts[2];
  int32_t number = 0;
  double real = 0;
};

// The cast to a reference throws std::bad_cast when an accessor is handed another kind of object.
TInspected& Inspected(TPropertyObject& object) { return dynamic_cast<TInspected&>(object); }

TEST(StringPropertyTest, PassesTheTextThroughTheAccessorsOfItsIndex) {
  TPropertyList list;
  auto& unit = list.AddProperty<TStringProperty>("UnitStr");
  // The index 1 given here comes back as the accessors' second argument, so the value lands in
  // texts[1].
  unit.SetAccessors(
      1,
      [](TPropertyObject& o, int32_t index, const std::string& text) {
        Inspected(o).texts[index] = text;
      },
      [](TPropertyObject& o, int32_t index) { return Inspected(o).texts[index]; });
  TInspected object;
  unit.SetValue(object, "mm/s");
  EXPECT_EQ(object.texts[1], "mm/s");
  EXPECT_EQ(unit.GetValue(object), "mm/s");
  EXPECT_EQ(unit.AccessIndex(), 1);
  EXPECT_FALSE(unit.IsReadOnly());

  // "mm/s2" has five characters and is refused before the setter runs; "km/h" has exactly four and
  // passes, so the limit is inclusive.
  unit.MaxLength = 4;
  EXPECT_EQ(test::MessageOf([&] { unit.SetValue(object, "mm/s2"); }),
            "Property Value Error for 'UnitStr': string max size is 4 characters");
  EXPECT_EQ(object.texts[1], "mm/s");
  unit.SetValue(object, "km/h");
  EXPECT_EQ(object.texts[1], "km/h");
}

TEST(PropertyItemTest, AMissingAccessorRaisesAndMakesThePropertyReadOnly) {
  TPropertyList list;
  auto& name = list.AddProperty<TStringProperty>("Name");
  auto& offset = list.AddProperty<TLongintProperty>("Offset");
  auto& scale = list.AddProperty<TDoubleProperty>("Scale");
  // With a getter alone the property stays readable but counts as read-only.
  offset.SetAccessors(0, nullptr, [](TPropertyObject&, int32_t) { return 5; });
  TInspected object;
  for (TPropertyItem* item : std::initializer_list<TPropertyItem*>{&name, &offset, &scale}) {
    EXPECT_TRUE(item->IsReadOnly()) << item->Name();
    // "1" is a valid text for the three types, so the message can come from the missing setter and
    // not from the conversion.
    EXPECT_EQ(test::MessageOf([&] { item->SetValue(object, "1"); }),
              "Property Access Error for '" + item->Name() + "': no write access function defined");
  }
  EXPECT_EQ(offset.GetValue(object), "5");
  EXPECT_EQ(test::MessageOf([&] { scale.GetValue(object); }),
            "Property Access Error for 'Scale': no read access function defined");
}

TEST(LongintPropertyTest, ReadsAndWritesDecimalTexts) {
  TPropertyList list;
  auto& upid = list.AddProperty<TLongintProperty>("UPID");
  upid.SetAccessors(
      0, [](TPropertyObject& o, int32_t, const int32_t& value) { Inspected(o).number = value; },
      [](TPropertyObject& o, int32_t) { return Inspected(o).number; });
  TInspected object;
  // The leading blank is skipped, and the number is the lowest that an int32_t holds.
  upid.SetValue(object, " -2147483648");
  EXPECT_EQ(upid.GetValue(object), "-2147483648");
  // The "$" marks hexadecimal: 1 * 16 + 15 = 31. Reading gives decimal again.
  upid.SetValue(object, "$1F");
  EXPECT_EQ(upid.GetValue(object), "31");
  EXPECT_EQ(test::MessageOf([&] { upid.SetValue(object, "12a"); }),
            "'12a' is not a valid integer value");
  // The text is converted before the setter is called, so a bad one leaves the earlier 31.
  EXPECT_EQ(object.number, 31);
}

TEST(DoublePropertyTest, ShowsTheShortestTextAndRefusesACommaAsDecimalSeparator) {
  TPropertyList list;
  auto& scale = list.AddProperty<TDoubleProperty>("Scale");
  scale.SetAccessors(
      0, [](TPropertyObject& o, int32_t, const double& value) { Inspected(o).real = value; },
      [](TPropertyObject& o, int32_t) { return Inspected(o).real; });
  TInspected object;
  // In binary floating point this sum is slightly above 0.3, about 0.30000000000000004; the shown
  // text drops that last digit.
  object.real = 0.1 + 0.2;
  EXPECT_EQ(scale.GetValue(object), "0.3");
  scale.SetValue(object, "1.5E-6");
  // An exact comparison holds because the text and the literal convert to the same nearest double.
  EXPECT_EQ(object.real, 1.5E-6);
  EXPECT_EQ(test::MessageOf([&] { scale.SetValue(object, "1,5"); }),
            "'1,5' is not a valid floating point value");
  EXPECT_EQ(object.real, 1.5E-6);
}

}  // namespace
}  // namespace tav
