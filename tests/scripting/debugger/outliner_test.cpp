/*
 * Checks the text an outliner gives to one value and the tree it builds from nested collections.
 * Most inputs are decoded from script text, handed to TOutliner and compared with literal
 * expectations. A filled tree is first flattened into indented lines, so one vector comparison
 * covers texts, order and depth together.
 */
#include "scripting/debugger/outliner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "script/values/sl_boolean.h"
#include "tests/script/script_text_support.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// The nodes, depth first, each indented by two spaces a level.
std::vector<std::string> Outline(const TTreeView& view) {
  std::vector<std::string> lines;
  // The lambda calls itself by name for the children, which is why it is a std::function captured
  // by reference and not an auto variable.
  std::function<void(const TTreeNode&)> add = [&](const TTreeNode& node) {
    lines.push_back(std::string(2 * node.Level(), ' ') + node.Text());
    for (int i = 0; i < node.Count(); ++i) add(*node.Item(i));
  };
  for (int i = 0; i < view.Count(); ++i) add(*view.Item(i));
  return lines;
}

TEST(OutlinerTest, NodeTextsNameTheValueAndItsClass) {
  const TRef<TSLObject> values =
      test::DecodeText("[A 42 2.5 'abc' /name name [A ] [D ] ]");
  const auto& array = As<TSLCollection>(values.Get());
  const std::vector<std::string> texts = {
      "0: 42 [TSLLongint]", "1: 2.5 [TSLDouble]", "2: 'abc' [TSLString]",
      "3: /name [TSLIdent]", "4: name [TSLIdent]", "5: [TSLArray]", "6: [TSLDictionary]"};
  // With an empty name the index becomes the label, so element 0 reads "0: 42 [TSLLongint]".
  for (int i = 0; i < array.GetCount(); ++i)
    EXPECT_EQ(TOutliner::NodeText("", i, array.GetObjAtIndex(i)), texts[i]);
  // A given name replaces the index: the 3 doesn't show. A null object is accepted too, and its
  // text ends in a space.
  EXPECT_EQ(TOutliner::NodeText("Count", 3, nullptr), "Count: -- nil -- ");
  EXPECT_EQ(TOutliner::NodeText("", 7, MakeRef<TSLBoolean>(true).Get()), "7: true [TSLBoolean]");
  EXPECT_EQ(TOutliner::NodeText("", 8, MakeRef<TSLBoolean>(false).Get()), "8: false [TSLBoolean]");
}

TEST(OutlinerTest, ARecordShowsItsTypeAndALongTextIsCut) {
  const auto type = MakeRef<TSLDictionary>();
  type->SetName("Point");
  type->SetInteger("x", 0);
  const auto record = MakeRef<TSLRecord>(type.Get());
  EXPECT_EQ(TOutliner::NodeText("p", 0, record.Get()), "p: [TSLRecord: Point]");

  const TRef<TSLObject> text = test::DecodeText("'" + std::string(300, 'x') + "'");
  const std::string shown = TOutliner::NodeText("", 1, text.Get());
  // The limit covers the whole text, label included: "1: '" takes 4 characters, then 248 of the
  // 300 x and 3 dots make 255. The closing quote is cut off as well.
  EXPECT_EQ(shown.size(), 255u);
  EXPECT_EQ(shown, "1: '" + std::string(248, 'x') + "...");
}

TEST(OutlinerTest, FillsTheTreeDepthFirstUnderTheCollectionsAndRefillsItAnew) {
  const TRef<TSLObject> data = test::DecodeText(
      "[D /Axis [D /Speed 100 /Limits [A -5 5 ] ] /Name 'X1' /Flags [A [A 'on' ] ] ]");
  TTreeView view(nullptr);
  // The second pass fills the same view again; nodes kept from the first would give 18 lines in
  // place of 9.
  for (int pass = 0; pass < 2; ++pass) {
    TOutliner().Fill(view, As<TSLCollection>(data.Get()));
    EXPECT_EQ(Outline(view), (std::vector<std::string>{
                                 "Axis: [TSLDictionary]", "  Speed: 100 [TSLLongint]",
                                 "  Limits: [TSLArray]", "    0: -5 [TSLLongint]",
                                 "    1: 5 [TSLLongint]", "Name: 'X1' [TSLString]",
                                 "Flags: [TSLArray]", "  0: [TSLArray]",
                                 "    0: 'on' [TSLString]"}));
  }
}

TEST(OutlinerTest, ADictionaryHoldingItselfShowsThatNodeWithoutChildren) {
  const TRef<TSLObject> data = test::DecodeText("[D /a 1 /inner [D /b 2 ] /c 3 ]");
  auto& dictionary = As<TSLDictionary>(data.Get());
  auto& inner = As<TSLDictionary>(dictionary.GetObjWithName("inner"));
  inner.SetObjWithName("self", &inner);
  // Added after the self reference, so the expected lines also show that the siblings behind it
  // are still listed.
  inner.SetInteger("d", 4);
  TTreeView view(nullptr);
  TOutliner().Fill(view, dictionary);
  EXPECT_EQ(Outline(view), (std::vector<std::string>{
                               "a: 1 [TSLLongint]", "inner: [TSLDictionary]",
                               "  b: 2 [TSLLongint]", "  self: [TSLDictionary]",
                               "  d: 4 [TSLLongint]", "c: 3 [TSLLongint]"}));
  inner.Clear();  // the cycle would keep it alive
}

}  // namespace
}  // namespace tav
