#include "edition/forms/cmd_line_header.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tav
