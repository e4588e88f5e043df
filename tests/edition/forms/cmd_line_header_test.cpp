#include "edition/forms/table/cmd_line_header.h"

#include <gtest/gtest.h>

#include <vector>

#include "edition/forms/table/cmd_line_view.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"
#include "ui/application.h"
#include "ui/form.h"

namespace tav {
namespace {

TEST(CmdLineHeaderTest, SevenTitlesStandOverTheirColumnsCentredInTheLine) {
  TApplication application;
  test::TDataStorage storage;
  TForm window(nullptr);
  window.SetClientSize(600, 200);
  auto* header = new TCmdLineHeader(&window);
  header->SetRowHeight(26);
  header->CenterControls();
  EXPECT_EQ(header->LeftPanel->Width(), 193);
  EXPECT_EQ(header->RowPanel->Height(), 26);
  const int lefts[7] = {20, 50, 10, 170, 258, 346, 434};
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(header->HeaderLabels[i]->Left(), lefts[i]);
    EXPECT_EQ(header->HeaderLabels[i]->Parent(), i < 2 ? header->LeftPanel : header->RightPanel);
    EXPECT_EQ(header->HeaderLabels[i]->Top(), (26 - header->HeaderLabels[i]->Height()) / 2);
  }
  EXPECT_EQ(header->HeaderLabels[7]->Parent(), nullptr);
  const TRef<TSLObject> texts =
      storage.Decode("[D /CmdLineHeader0 'No.' /CmdLineHeader6 'Force' /CmdLineHeader9 'x' ]");
  header->HeaderLabels[3]->SetCaption("kept");
  header->UpdateCaptions(As<TSLDictionary>(texts.Get()));
  EXPECT_EQ(header->HeaderLabels[0]->Caption(), "No.");
  EXPECT_EQ(header->HeaderLabels[3]->Caption(), "kept");
  EXPECT_EQ(header->HeaderLabels[6]->Caption(), "Force");
  EXPECT_EQ(header->HeaderLabels[9]->Caption(), "x");
}

// A row that places a field further right (as a grown button pushes it) takes the other rows'
// fields that show, their units and the title along; when it moves back, so do they.
TEST(CmdLineHeaderTest, TheColumnsFollowTheRowThatPlacesAFieldFurthestRight) {
  TApplication application;
  TForm window(nullptr);
  window.SetClientSize(600, 200);
  auto* header = new TCmdLineHeader(&window);
  std::vector<TCmdLineView*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(new TCmdLineView(&window));
  for (TCmdLineView* row : rows) {
    row->FValueEdit->SetVisible(true);
    row->FValueUnit->SetVisible(true);
  }
  rows[2]->FValueEdit->SetVisible(false);  // not moved: no column to keep
  header->Follow(rows);
  TEdit& pushed = *rows[1]->FValueEdit;
  for (const int left : {190, 170}) {
    SCOPED_TRACE(left);
    pushed.SetBounds(left, pushed.Top(), pushed.Width(), pushed.Height());
    rows[1]->RightPanel->Realign();  // as after a control grew
    EXPECT_EQ(rows[0]->FValueEdit->Left(), left);
    EXPECT_EQ(rows[0]->FValueUnit->Left(), left + 54);
    EXPECT_EQ(rows[2]->FValueEdit->Left(), 170);
    EXPECT_EQ(header->HeaderLabels[3]->Left(), left);
    EXPECT_EQ(rows[0]->FPayloadEdit->Left(), 258);  // the next column stays
  }
  delete rows[1];  // leaves the header
  rows[0]->FValueEdit->SetBounds(180, 0, 50, 21);
  rows[0]->RightPanel->Realign();
  EXPECT_EQ(header->HeaderLabels[3]->Left(), 180);
}

}  // namespace
}  // namespace tav
