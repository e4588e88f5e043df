// The program started on the Qt back end, offscreen.
#include <gtest/gtest.h>

#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QRadioButton>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/language_sel_form.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/app/program_run.h"
#include "ui/application.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

// Reads the setting back with a storage manager of its own, put in the global that the program's
// code also uses, and leaves that global null. Call it when no other manager is in use, as here
// after the run has ended.
std::string SavedInfoSysLanguage(const std::string& file) {
  CreateStorageManager();
  const std::unique_ptr<TStorageManager> storage(StorageManager);
  const TRef<TSLObject> root = storage->GetObjectForReading(ProgramPath(file))->GetData();
  const std::string language = As<TSLDictionary>(As<TSLDictionary>(root.Get())
                                                     .GetObjWithName("ViewConfig"))
                                   .GetString("InfoSysLanguage");
  // The unique_ptr deletes the manager on return but would leave the global pointing at it. The
  // language is already copied into a string, and root, declared after storage, is released before
  // the manager goes.
  StorageManager = nullptr;
  return language;
}

TEST(ProgramQtTest, TheLanguageChosenAtTheFirstStartCaptionsTheMenusAndIsSavedAtTheEnd) {
  // Qt chooses its platform plugin when the application object is constructed, so this has to come
  // before the back end is made.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  test::TProgramRun run([](TApplication& application) {
    return std::make_shared<TQtBackEnd>(application);
  });
  std::vector<std::string> offered;
  // Registered before Run, because the question comes up inside Run, which waits until the handler
  // has answered it.
  run.dialogs.ExpectModal("LanguageSelForm", [&](TForm& form) {
    auto& question = static_cast<TLanguageSelForm&>(form);
    // Asked before the program has a window: of its own, in the middle of the screen, where the
    // desktop's title bar lifts it a little.
    const QWidget& shown = *TQtBackEnd::Widget(form);
    EXPECT_EQ(shown.windowHandle()->transientParent(), nullptr);
    const QRect screen = shown.screen()->availableGeometry();
    EXPECT_NEAR(shown.geometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(shown.geometry().center().y(), screen.center().y(), 20);
    for (TRadioButton* radio : question.LanguageRadio) {
      auto* widget = qobject_cast<QRadioButton*>(TQtBackEnd::Widget(*radio));
      // Hidden buttons are skipped, so the comparison below covers the choices the user sees, in
      // their order.
      if (widget->isVisible()) offered.push_back(widget->text().toStdString());
    }
    // A radio button reacts on its indicator and label, and a click without a position goes to the
    // widget's centre, which may lie beyond a short label. The point near the left edge hits in
    // either case.
    QTest::mouseClick(TQtBackEnd::Widget(*question.LanguageRadio[1]), Qt::LeftButton, {},
                      QPoint(5, 8));
    QTest::mouseClick(TQtBackEnd::Widget(*question.OKBtn), Qt::LeftButton);
  });
  std::vector<std::string> menus;
  EXPECT_EQ(run.Run({"-NoAuto"},
                    [&] {
                      QWidget* window = TQtBackEnd::Widget(
                          *MainForm->WindowList().front().second);
                      for (QAction* action : window->findChild<QMenuBar*>()->actions()) {
                        menus.push_back(action->text().toStdString());
                      }
                      window->close();  // as the user's close box
                    }),
            0);
  EXPECT_EQ(run.dialogs.Verify(), "");
  EXPECT_EQ(offered, (std::vector<std::string>{"English", "German"}));
  // The list is mixed: five captions are German and four, such as "&Search", stay English.
  // Translating one of those means changing it here too.
  EXPECT_EQ(menus, (std::vector<std::string>{"&Datei", "&Search", "&Controller", "&Services",
                                             "&Optionen", "&Fenster", "&Werkzeuge", "&Manuals",
                                             "&Hilfe"}));
  // Read after Run has returned, since the program saves the choice at its end.
  EXPECT_EQ(SavedInfoSysLanguage(run.UserFile("ViewConfig.ini")), "German");
}

}  // namespace
}  // namespace tav
