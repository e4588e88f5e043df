// The setups window on the Qt back end, offscreen: setups added, renamed and removed by the
// user's clicks on its tool buttons and rows, and typed into the name dialog's widgets.
#include "scope/forms/osci_items_view_form.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>
#include <string>
#include <vector>

#include "scope/forms/osci_items_view_factory.h"
#include "scope/forms/set_name_dlg.h"
#include "tests/scope/qt/scope_qt_fixture.h"
#include "ui/qt/qt_convert.h"

namespace tav {
namespace {

// The setups "Default", "Scope" and "Ramp" in the setups window; the program's name dialog made
// on the Qt back end.
class OsciItemsViewFormQtTest : public test::ScopeQtFixture {
 protected:
  OsciItemsViewFormQtTest() {
    SetNameDlg = &name_dlg_;
    NewSetup(service_, "Scope", 100, 2);
    NewSetup(service_, "Ramp", 100, 2);
    form_ = &Show<TOsciItemsViewForm, TOsciItemsViewFactory>(service_.ModelItem());
    list_ = WidgetOf<QTreeWidget>(*form_->ListView);
    EXPECT_NE(list_, nullptr);
    EXPECT_TRUE(RunScope([this] { return Rows() == Names(); }));
  }
  ~OsciItemsViewFormQtTest() override {
    SetNameDlg = nullptr;
    EXPECT_EQ(dialogs_.Verify(), "");
  }

  // The names of the rows that the widget shows, and those of the service's setups.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
      rows.push_back(FromQString(list_->topLevelItem(i)->text(0)));
    }
    return rows;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (int32_t i = 0; i < service_.GetClientCount(); ++i) {
      names.push_back(service_.GetClient(i).Name);
    }
    return names;
  }
  // Clicks the rows of the names, the later ones with Ctrl held.
  void ClickRows(const std::vector<std::string>& names) {
    Qt::KeyboardModifiers modifiers;
    for (const std::string& name : names) {
      const QList<QTreeWidgetItem*> found = list_->findItems(ToQString(name), Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << name;
      const QRect row = list_->visualItemRect(found.front());
      QTest::mouseClick(list_->viewport(), Qt::LeftButton, modifiers, row.center());
      modifiers = Qt::ControlModifier;
    }
  }
  // Clicks the tool button and waits until the change it asked for had its turn and the window
  // shows the setups.
  void ClickAndSettle(const TToolButton& button) {
    QWidget* widget = WidgetOf(button);
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isEnabled());
    QTest::mouseClick(widget, Qt::LeftButton);
    ASSERT_TRUE(RunScope([this] {
      return form_->Pending() == TOsciItemsViewForm::kNone && Rows() == Names();
    }));
  }
  // The name dialog: the name typed over the one shown, then OK clicked.
  void ExpectNameTyped(const std::string& name) {
    dialogs_.ExpectModal("SetNameDlg", [this, name](TForm&) {
      auto* edit = WidgetOf<QLineEdit>(*name_dlg_.NameEdt);
      ASSERT_NE(edit, nullptr);
      shown_name_ = FromQString(edit->text());
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, ToQString(name));
      QTest::mouseClick(WidgetOf(*name_dlg_.OKBtn), Qt::LeftButton);
    });
  }

  TSetNameDlg name_dlg_{nullptr};
  TOsciItemsViewForm* form_ = nullptr;
  QTreeWidget* list_ = nullptr;
  std::string shown_name_;
};

TEST_F(OsciItemsViewFormQtTest, AddCreatesTheSetupNamedInTheDialog) {
  ExpectNameTyped("Added");
  ClickAndSettle(*form_->ToolButton1);
  EXPECT_EQ(shown_name_, "Untitled");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Default", "Scope", "Ramp", "Added"}));
}

TEST_F(OsciItemsViewFormQtTest, EditRenamesTheClickedSetup) {
  ClickRows({"Scope"});
  ExpectNameTyped("Renamed");
  ClickAndSettle(*form_->ToolButton4);
  EXPECT_EQ(shown_name_, "Scope");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Default", "Renamed", "Ramp"}));
}

TEST_F(OsciItemsViewFormQtTest, RemoveTakesTheClickedSetupsButDefault) {
  ClickRows({"Default", "Scope", "Ramp"});
  ASSERT_EQ(form_->ListView->SelCount(), 3);
  ClickAndSettle(*form_->ToolButton3);
  EXPECT_EQ(Rows(), std::vector<std::string>{"Default"});
}

}  // namespace
}  // namespace tav
