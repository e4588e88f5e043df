// The edition's configurator window on the Qt back end against the drive that drive_sim --edition
// serves: a field that Enter leaves applies each edit the user types into it, and the window's
// refreshes leave what is being typed alone.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <cstdlib>
#include <memory>
#include <string>

#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "tests/app/forms/edition_drive_fixture.h"
#include "tests/sim/little_endian.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

class EditionDriveQtTest : public testing::Test, public test::EditionDriveFixture {
 protected:
  EditionDriveQtTest()
      : EditionDriveFixture([](TApplication& application) {
          setenv("QT_QPA_PLATFORM", "offscreen", 1);
          return std::make_shared<TQtBackEnd>(application);
        }) {}

  uint64_t Slot(uint16_t upid) {
    return sim::ReadLittleEndian(drive_.Memory().Parameter(upid), 0, 2);
  }
};

TEST_F(EditionDriveQtTest, EachSequenceTypedIntoTheFieldAppliesAndARefreshKeepsTheTyping) {
  LoginToDrive([this](TZebConfiguratorAppForm& window) {
    window.Setting->SetActivePage(window.SequencerTabSheet);
    QApplication::setActiveWindow(TQtBackEnd::Widget(window));  // as the user's click would
    auto* field = qobject_cast<QLineEdit*>(TQtBackEnd::Widget(*window.CmdSeqEdt));
    const auto type = [&](const char* text) {
      QTest::mouseClick(field, Qt::LeftButton);
      field->selectAll();
      QTest::keyClicks(field, text);
    };
    type("1, 2");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(RunUntil(window, [&] { return Slot(9985) == 1 && Slot(9987) == 2; }));
    type("2, 3");
    // Refreshes come while the user types: the field keeps the text.
    const int64_t typed_at = clock_.Now();
    ASSERT_TRUE(RunUntil(window, [&] { return clock_.Now() > typed_at + 1000; }));
    EXPECT_EQ(field->text().toStdString(), "2, 3");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(RunUntil(window, [&] { return Slot(9985) == 2 && Slot(9987) == 3; }));
  });
}

}  // namespace
}  // namespace tav
