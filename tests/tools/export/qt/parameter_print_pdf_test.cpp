/*
 * Prints a small parameter tree through the Qt back end and checks that the resulting file is a
 * PDF. The tree is parsed from text by the storage manager, loaded into a drive's parameter
 * service and set to its defaults. The accepted print dialog directs the output to a file, then
 * the scheduler is stepped until the print job is idle. The file is read after the job and the
 * drive are gone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/parameters/parameter_service.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/support/temp_folder.h"
#include "tools/export/parameter_tree_print.h"
#include "ui/application.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/qt/qt_back_end.h"

namespace tav::test {
namespace {

// A row's values follow the order of its type's keys: 1200 1200 3 'Max current' 127 15 '' 0 500 0
// 1000 gives UPID 1200, level 3 and default 500 within 0 to 1000. Levels build the nesting: 'Max
// current' at 3 lies in 'Limits', and 'Label' at 2 returns to 'Motor'.
constexpr char kTree[] =
    "[D /Units [A] /ParameterArray [A "
    "[R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 "
    "/UseVFlag ''] [A 100 65536 1 'Motor' 127 0 '']] "
    "[R @Directory [A 101 65537 2 'Limits' 127 0 '']] "
    "[R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 "
    "/UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0] "
    "[A 1200 1200 3 'Max current' 127 15 '' 0 500 0 1000]] "
    "[R [D:String /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 "
    "/UseVFlag '' /DefValue '' /MaxSize 0] [A 1201 1201 2 'Label' 127 15 '' 'Axis' 16]]]]";

TEST(ParameterPrintPdfTest, ThePrintoutOfATreeToAFileIsAPdf) {
  // Qt chooses its platform plugin when its application object is created, so this must precede
  // the back end; offscreen needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TApplication application;
  TQtBackEnd back_end(application);
  TScriptedDialogs dialogs;
  application.SetDialogs(&dialogs);
  TTempFolder folder;
  CreateStorageManager(ProgramPath(folder.Path("")));
  // The world is allocated once and not deleted, so its destructor does not run at exit, after the
  // storage manager is gone.
  static ParameterWorld& world = *new ParameterWorld(
      [](const std::string& text) { return CurrentStorageManager().StringToObject(text); });
  TDevice& device = world.OpenDrive("SERVICE");
  TParameterService& parameters = ParameterWorld::Parameters(device);
  parameters.LoadModule("Print_T1_V1", As<TSLDictionary>(
                                           CurrentStorageManager().StringToObject(kTree).Get()));
  parameters.IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });

  TPrintDialog print_dialog(nullptr);
  print_dialog.PrintToFile = true;
  print_dialog.FileName = folder.Path("parameters.pdf");
  dialogs.ExpectPrintDialog(true);
  ASSERT_TRUE(print_dialog.Execute());
  {
    TParameterTreePrint print(world.Devices());
    print.DeviceName = device.Name();
    print.ReadMask = 12;
    ASSERT_TRUE(print.Start(TParameterTreePrint::pmPrint));
    // The step limit makes a job that never ends fail the check below; without it the test would
    // hang.
    for (int step = 0; step < 1000 && print.State() != 0; ++step) MainScheduler->RunStep();
    EXPECT_EQ(print.State(), 0);
  }
  world.CloseDrive(device);
  application.SetDialogs(nullptr);
  delete StorageManager;
  StorageManager = nullptr;

  const std::string pdf = folder.ReadFile("parameters.pdf");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_NE(pdf.find("/Page"), std::string::npos);
}

}  // namespace
}  // namespace tav::test
