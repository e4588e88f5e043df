// The watch window on the Qt back end, offscreen: its value editor over the selected row as the
// list draws it, in rows taller than designed and scrolled by the user.
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/views/var_app_view_form.h"
#include "tests/data/views/var_view_fixture.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

class VarAppViewFormQtTest : public test::VarViewFixture {
 protected:
  VarAppViewFormQtTest()
      : VarViewFixture([](TApplication& application) -> std::shared_ptr<void> {
          setenv("QT_QPA_PLATFORM", "offscreen", 1);
          return std::make_shared<TQtBackEnd>(application);
        }) {
    host_.SetClientSize(420, 200);
    panel_host_->SetBounds(0, 0, 420, 200);
    host_.Show();
  }

  // The watch window of the user's own section, holding that many new variables.
  TVarAppViewForm& WatchNew(int count) {
    Online("USER");
    TVarAppViewForm& form =
        Show<TVarAppViewForm>(*variables_.SectionViews(), SectionNamed("User Defined").ModelItem());
    for (int i = 0; i < count; ++i) form.AcNewSInt32Var->Execute();
    Settle();
    return form;
  }
  // The row and column of the list that the middle of the editor lies over; -1 for none.
  static std::pair<int, int> UnderEditor(const TVarAppViewForm& form) {
    auto* list = qobject_cast<QTreeWidget*>(TQtBackEnd::Widget(*form.ListView));
    const QWidget* editor = TQtBackEnd::Widget(*form.ValueEditor);
    const QPoint at = list->viewport()->mapFrom(editor->parentWidget(), editor->geometry().center());
    return {list->indexOfTopLevelItem(list->itemAt(at)), list->columnAt(at.x())};
  }
};

TEST_F(VarAppViewFormQtTest, TheEditorStandsOverTheSelectedRowWhereverTheListShowsIt) {
  TVarAppViewForm& form = WatchNew(30);
  ASSERT_EQ(form.ListView->Count(), 30);
  auto* list = qobject_cast<QTreeWidget*>(TQtBackEnd::Widget(*form.ListView));
  form.ListView->SetSelected(form.ListView->Item(25));  // scrolled into view
  ASSERT_TRUE(form.ValueEditor->Visible());
  EXPECT_EQ(UnderEditor(form), std::make_pair(25, 1));
  EXPECT_EQ(form.ValueEditor->Height(), list->visualItemRect(list->topLevelItem(25)).height());

  list->verticalScrollBar()->setValue(0);  // the row goes up, under the headers
  EXPECT_FALSE(form.ValueEditor->Visible());
  list->verticalScrollBar()->setValue(20);
  ASSERT_TRUE(form.ValueEditor->Visible());
  EXPECT_EQ(UnderEditor(form), std::make_pair(25, 1));

  const auto value = [&form](int row) {
    return static_cast<TVarItem*>(form.ListView->Item(row)->Data)->GetValueText();
  };
  const std::string above = value(24);
  QWidget* editor = TQtBackEnd::Widget(*form.ValueEditor);
  form.ValueEditor->SetFocus();  // as the user's click into it
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(editor, "7");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(value(25), "00000007h");  // shown in hexadecimal
  EXPECT_EQ(value(24), above);
}

}  // namespace
}  // namespace tav
