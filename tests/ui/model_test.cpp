// The parts of the model that hold data: lines, rows, nodes, pages, code-page texts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <any>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "ui/application.h"
#include "ui/code_page.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/controls/page_control.h"
#include "ui/controls/panel.h"
#include "ui/controls/splitter.h"
#include "ui/strings.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

TEST(StringsTest, TextSplitsAtAnyLineEndAndEndsEachLineWithCrLf) {
  TStrings lines;
  // The input mixes CR LF, a lone CR and a lone LF. A pair counts as one line end, so there are
  // four lines and no empty one between "a" and "b". Text() also ends the last line, which had no
  // end in the input.
  lines.SetText("a\r\nb\rc\nd");
  ASSERT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines[2], "c");
  EXPECT_EQ(lines.Text(), "a\r\nb\r\nc\r\nd\r\n");
  // The search disregards case: "B" finds "b".
  EXPECT_EQ(lines.IndexOf("B"), 1);
  // The valid indexes are 0 to 3, so the count itself is already out of range.
  EXPECT_THROW(lines.Delete(4), Exception);
}

TEST(StringsTest, SaveToFileWritesTheLinesAndReportsAFolderThatIsNotThere) {
  TStrings lines;
  lines.Assign({"first", "second"});
  // The process id keeps test runs that share the temporary folder from using the same file.
  const std::string file = testing::TempDir() + "strings_" + std::to_string(getpid()) + ".txt";
  lines.SaveToFile(file);
  // Binary mode keeps the CR LF pairs as they are on disk, so the comparison sees the bytes
  // written.
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  EXPECT_EQ(content.str(), "first\r\nsecond\r\n");
  std::remove(file.c_str());
  try {
    lines.SaveToFile("/no/such/folder/x.txt");
    FAIL();
  } catch (const Exception& e) {
    EXPECT_NE(std::string(e.what()).find("Cannot create file \"/no/such/folder/x.txt\""),
              std::string::npos);
  }
}

TEST(StringsTest, SaveToFileLeavesAnotherWritersTemporaryAlone) {
  const std::string file = testing::TempDir() + "shared_" + std::to_string(getpid()) + ".log";
  // The name with ".tmp" appended is taken by another writer before the save. Saving by way of
  // that fixed name would overwrite or remove the text that is read back below.
  std::ofstream(file + ".tmp") << "half written";
  TStrings lines;
  lines.Assign({"mine"});
  lines.SaveToFile(file);
  std::ifstream other(file + ".tmp");
  std::string text;
  std::getline(other, text);
  EXPECT_EQ(text, "half written");
  std::remove((file + ".tmp").c_str());
  std::remove(file.c_str());
}

TEST(StringsTest, AnItemIndexFollowsInsertionsAndDeletions) {
  // The followed item stands at index 2. An insertion at 0 pushes it to 3, one at 3 lies behind it
  // and changes nothing, and a deletion at 1 pulls it to 1. Deleting the item itself or resetting
  // the list gives -1, for no item.
  EXPECT_EQ(FollowItemIndex(2, scAdded, 0), 3);
  EXPECT_EQ(FollowItemIndex(2, scAdded, 3), 2);
  EXPECT_EQ(FollowItemIndex(2, scDeleted, 1), 1);
  EXPECT_EQ(FollowItemIndex(2, scDeleted, 2), -1);
  EXPECT_EQ(FollowItemIndex(2, scReset, -1), -1);
}

TEST(CodePageTest, WindowsTextRoundTripsThroughUtf8) {
  // The "e" is written as \x65 because a hex escape takes in as many hex digits as follow it, and
  // a plain "e" would become part of \xDF. The expected literal below is split in two for the same
  // reason.
  const std::string text = "Gr\xFC\xDF\x65 \x80 \x96 \xB0";  // "Grüße € – °"
  EXPECT_EQ(Cp1252ToUtf8(text),
            "Gr\xC3\xBC\xC3\x9F"
            "e \xE2\x82\xAC \xE2\x80\x93 \xC2\xB0");
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(text)), text);
  // The three bytes of one character give a single question mark, and so does the lone invalid
  // byte.
  EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD \xFF"), "? ?");  // not in the code page, not UTF-8
}

class ViewTest : public testing::Test {
 protected:
  // Declared before the form, so the application exists before it and outlives it.
  TApplication application_;
  TForm form_{nullptr};
};

TEST_F(ViewTest, ListViewRowsKeepTheirSelectionAndFocusWhenRowsComeAndGo) {
  auto* list = new TListView(&form_);
  for (const char* caption : {"a", "b", "c"}) list->Add()->SetCaption(caption);
  // The row had no sub-items; setting the one at index 1 also creates the one at 0, hence a count
  // of 2.
  list->Item(1)->SetSubItem(1, "x");
  EXPECT_EQ(list->Item(1)->SubItemCount(), 2);
  // Selecting a row in code moves the focus to it too.
  list->SetSelected(list->Item(2));
  EXPECT_EQ(list->ItemFocused(), list->Item(2));
  // The selection belongs to the row, not to its index: "c" moves from 2 to 3 and stays selected.
  // Deleting it then clears both selection and focus.
  list->Insert(0)->SetCaption("new");
  EXPECT_EQ(list->Selected()->Caption(), "c");
  EXPECT_EQ(list->Selected()->Index(), 3);
  list->Delete(3);
  EXPECT_EQ(list->Selected(), nullptr);
  EXPECT_EQ(list->ItemFocused(), nullptr);
  list->MultiSelect = true;
  // The rows are now "new", "a" and "b". The set names the selected indexes, and the last argument
  // the row that gets the focus, here "b".
  list->UserSelect({0, 2}, 2);
  EXPECT_EQ(list->SelCount(), 2);
  EXPECT_EQ(list->ItemFocused()->Caption(), "b");
}

// Without a back end rows stand under a header as high as each of them, none scrolled.
TEST_F(ViewTest, ListViewPlacesCellsInRowsOfOneHeight) {
  auto* list = new TListView(&form_);
  list->AddColumn("Name", 150);
  list->AddColumn("Value", 120);
  for (const char* caption : {"a", "b"}) list->Add()->SetCaption(caption);
  // The second column begins where the first ends, at 150, and reaches to 150 + 120 = 270. The
  // header and the rows are 17 high, so row 0 spans 17 to 34 and row 1 spans 34 to 51.
  EXPECT_EQ(list->ItemRect(1, 1), (TRect{150, 34, 270, 51}));
  // Rows and columns both run from 0 to 1; an index past either end gives no rectangle.
  EXPECT_FALSE(list->ItemRect(2, 0).has_value());
  EXPECT_FALSE(list->ItemRect(0, 2).has_value());
}

TEST_F(ViewTest, TreeViewUserActionsPassTheHandlers) {
  auto* tree = new TTreeView(&form_);
  TTreeNode* root = tree->AddChild(nullptr, "root");
  TTreeNode* child = tree->AddChild(root, "child");
  tree->InsertChild(root, 0, "first");
  EXPECT_EQ(child->Index(), 1);
  EXPECT_EQ(child->Level(), 1);
  // The handler decides through its reference argument. The root has two children and may expand;
  // "child" has none and is refused.
  tree->OnExpanding = [](TComponent&, TTreeNode* node, bool& allow) { allow = node->Count() > 0; };
  EXPECT_TRUE(tree->UserExpand(root, true));
  EXPECT_TRUE(root->Expanded());
  EXPECT_FALSE(tree->UserExpand(child, true));
  // The handler may change the text before the node takes it, so the node ends up with the
  // handler's version.
  tree->OnEdited = [](TComponent&, TTreeNode*, std::string& text) { text += "!"; };
  tree->UserEdited(child, "renamed");
  EXPECT_EQ(child->Text(), "renamed!");
  tree->ReadOnly = true;
  EXPECT_FALSE(tree->UserStartEdit(child));
  tree->SetSelected(child);
  // Deleting the root takes its children along, the selected one among them. The selection must be
  // cleared, or it would point to a deleted node.
  tree->Delete(root);
  EXPECT_EQ(tree->Selected(), nullptr);
  EXPECT_EQ(tree->Count(), 0);
}

TEST_F(ViewTest, TreeViewTakesADropOnlyWhereItsHandlerAcceptsIt) {
  auto* tree = new TTreeView(&form_);
  TTreeNode* root = tree->AddChild(nullptr, "root");
  TTreeNode* target = tree->AddChild(root, "target");
  EXPECT_FALSE(tree->UserDragOver(std::any(7), target));  // no handler: nothing is taken
  tree->OnDragOver = [](TComponent&, const std::any& dragged, TTreeNode* node, bool& accept) {
    // The pointer form of any_cast gives null for another type, so a foreign payload is refused
    // without an exception. The cast in OnDragDrop below throws instead and relies on this check
    // having passed.
    accept = node->Text() == "target" && std::any_cast<int>(&dragged) != nullptr;
  };
  std::vector<std::string> dropped;
  tree->OnDragDrop = [&](TComponent&, const std::any& dragged, TTreeNode* node) {
    dropped.push_back(node->Text() + ":" + std::to_string(std::any_cast<int>(dragged)));
  };
  // A drop asks OnDragOver again before OnDragDrop runs. This one fails by its node and the next
  // by its payload, so neither reaches the list of drops.
  EXPECT_FALSE(tree->UserDragDrop(std::any(7), root));
  EXPECT_FALSE(tree->UserDragDrop(std::any(std::string("7")), target));
  // The handler reads the node's text without a null check, so the tree has to refuse a null node
  // before calling it.
  EXPECT_FALSE(tree->UserDragDrop(std::any(7), nullptr));  // beside the nodes
  EXPECT_TRUE(tree->UserDragDrop(std::any(7), target));
  EXPECT_EQ(dropped, std::vector<std::string>{"target:7"});
}

TEST_F(ViewTest, TreeViewTellsOfAUsersExpandAndCollapseOnlyWhenAllowed) {
  auto* tree = new TTreeView(&form_);
  TTreeNode* root = tree->AddChild(nullptr, "root");
  EXPECT_FALSE(root->HasChildren());
  // Marks a node without children as one that can expand, so that OnExpanding gets the chance to
  // add them.
  root->SetHasChildren(true);  // children are added when it expands
  EXPECT_TRUE(root->HasChildren());
  std::vector<std::string> events;
  // The handler leaves its last argument alone, and the expansion still goes ahead: it is allowed
  // unless refused.
  tree->OnExpanding = [&](TComponent&, TTreeNode* node, bool&) {
    events.push_back("expanding");
    tree->AddChild(node, "child");
  };
  tree->OnExpanded = [&](TComponent&, TTreeNode*) { events.push_back("expanded"); };
  tree->OnCollapsing = [&](TComponent&, TTreeNode*, bool& allow) {
    events.push_back("collapsing");
    allow = false;
  };
  tree->OnCollapsed = [&](TComponent&, TTreeNode*) { events.push_back("collapsed"); };
  EXPECT_TRUE(tree->UserExpand(root, true));
  // The refused collapse stops after "collapsing", so OnCollapsed is not called and the node stays
  // expanded.
  EXPECT_FALSE(tree->UserExpand(root, false));
  EXPECT_EQ(events, (std::vector<std::string>{"expanding", "expanded", "collapsing"}));
  EXPECT_TRUE(root->Expanded());
  ASSERT_EQ(root->Count(), 1);
  // Deleting the children leaves the mark set above: the count is 0, yet HasChildren stays true.
  root->DeleteChildren();
  EXPECT_EQ(root->Count(), 0);
  EXPECT_TRUE(root->HasChildren());
}

TEST_F(ViewTest, TreeViewSelectingANodeInCodeExpandsItsCollapsedAncestorsFromTheTop) {
  auto* tree = new TTreeView(&form_);
  TTreeNode* root = tree->AddChild(nullptr, "root");
  TTreeNode* middle = tree->AddChild(root, "middle");
  TTreeNode* refused = tree->AddChild(middle, "refused");
  TTreeNode* leaf = tree->AddChild(refused, "leaf");
  // Done before the handlers are set, so it leaves no event. Being expanded already, "middle" gets
  // none from the selection either.
  middle->SetExpanded(true);
  std::vector<std::string> events;
  tree->OnExpanding = [&](TComponent&, TTreeNode* node, bool& allow) {
    events.push_back("expanding " + node->Text());
    allow = node != refused;
  };
  tree->OnExpanded = [&](TComponent&, TTreeNode* node) {
    events.push_back("expanded " + node->Text());
  };
  tree->OnChange = [&](TComponent&, TTreeNode* node) {
    events.push_back("change " + node->Text());
  };
  // The ancestors are asked from the root down, then the change is told. The refusal of the last
  // one leaves it collapsed but does not stop the selection of the leaf below it.
  tree->SetSelected(leaf);
  EXPECT_EQ(events, (std::vector<std::string>{"expanding root", "expanded root",
                                              "expanding refused", "change leaf"}));
  EXPECT_TRUE(root->Expanded());
  EXPECT_FALSE(refused->Expanded());
  EXPECT_EQ(tree->Selected(), leaf);
}

TEST_F(ViewTest, PageControlShowsTheActivePageOnlyAndHidesTheTabRowWithoutVisibleTabs) {
  auto* pages = new TPageControl(&form_);
  pages->SetBounds(0, 0, 300, 200);
  auto* first = new TTabSheet(&form_);
  first->SetPageControl(pages);
  auto* second = new TTabSheet(&form_);
  second->SetPageControl(pages);
  EXPECT_EQ(pages->ActivePage(), first);
  EXPECT_TRUE(first->Visible());
  EXPECT_FALSE(second->Visible());
  EXPECT_EQ(first->BoundsRect(), pages->ClientRect());
  // Once both tabs are hidden the row of tabs takes no room, and the page gets the control's whole
  // 300 by 200. The first page stays active though its tab is hidden.
  first->SetTabVisible(false);
  second->SetTabVisible(false);
  EXPECT_EQ(first->BoundsRect(), (TRect{0, 0, 300, 200}));
  pages->OnChanging = [](TComponent&, bool& allow) { allow = false; };
  pages->UserSelectPage(1);
  EXPECT_EQ(pages->ActivePage(), first);
  // Deleting the active page makes the remaining one active, and the OnChanging handler that
  // refuses changes does not prevent it.
  delete first;
  EXPECT_EQ(pages->ActivePage(), second);
}

TEST_F(ViewTest, SplitterResizesTheControlItFollowsWithinLimits) {
  form_.SetClientSize(400, 300);
  auto* left = new TPanel(&form_);
  left->SetWidth(100);
  left->SetAlign(alLeft);
  left->SetParent(&form_);
  auto* splitter = new TSplitter(&form_);
  splitter->SetParent(&form_);
  auto* rest = new TPanel(&form_);
  rest->SetAlign(alClient);
  rest->SetParent(&form_);
  int moved = 0;
  splitter->OnMoved = [&](TComponent&) { ++moved; };
  // The panel grows from 100 to 150 and the splitter moves along to 150. The splitter is 3 wide,
  // so the remaining panel begins at 153.
  splitter->UserMove(50);
  EXPECT_EQ(left->Width(), 150);
  EXPECT_EQ(splitter->Left(), 150);
  EXPECT_EQ(rest->Left(), 153);
  // 150 - 500 would be negative, so the width stops at MinSize. The move still counts, which makes
  // two calls of OnMoved.
  splitter->UserMove(-500);
  EXPECT_EQ(left->Width(), splitter->MinSize);
  EXPECT_EQ(moved, 2);
}

}  // namespace
}  // namespace tav
