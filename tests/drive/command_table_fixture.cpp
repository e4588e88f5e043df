/*
 * Prepares the simulated drive and the running application for command table tests, and pumps the
 * application's loop until the service has finished its work. The constructor fills the drive's
 * memory before a login, and Login passes control to the test's callback once the start-up
 * transfer is over. A test then sends a request and calls Transferred, or has RunStep carry out
 * one configuration step. Table looks the service up through MainForm at each call, so it needs a
 * main form with a device in it.
 */
#include "tests/drive/command_table_fixture.h"

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/info/execute_control.h"
#include "drive/command_table/ct_data_interface.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "ui/application.h"

namespace tav::test {

CommandTableFixture::CommandTableFixture(const std::vector<std::string>& more_trees,
                                         const sim::DriveLayout& layout)
    : DriveOperationFixture(more_trees, layout) {
  drive_.Memory().SetStatusWords({0xC008, 0, 0, 0});
  table_.Preset();
}

void CommandTableFixture::Login(const std::function<void(TTreeAppForm&)>& check) {
  LoginThen("service", "s2", [&](TTreeAppForm& window) {
    Settle(window);
    // Both conditions are needed: a started service may still be busy with a transfer, and the
    // checks would then see a half-finished state.
    RunUntil([] { return Table().GetServiceStatus() == ssStarted && Table().IsIdle(); });
    check(window);
  });
}

TCommandTableService& CommandTableFixture::Table() {
  return dynamic_cast<TCommandTableService&>(
      MainForm->System().DeviceManager().GetDeviceAtIndex(0).GetService("CommandTableService"));
}

void CommandTableFixture::Transferred() {
  RunUntil([] { return Table().IsIdle(); });
}

void CommandTableFixture::RunStep(int32_t step_type, TDataItem* item, bool ticking) {
  // The control lives on this stack frame, so the method may not return before the step has ended;
  // the wait below also keeps item in use only while the caller still holds it.
  TExecuteControl control;
  control.StepType = step_type;
  control.Item = item;
  control.OnExecute = [](TExecuteControl& running) { Table().DataInterface().Execute(running); };
  control.Execute(nullptr);
  const auto ended = [&control] {
    return control.State() == TExecuteControl::csIdle && !control.Waiting();
  };
  ticking ? RunTicking(ended) : RunUntil(ended);
}

void CommandTableFixture::RunTicking(const std::function<bool()>& done) {
  RunUntil([&] {
    RequireApplication().Post([] {});  // the next pass comes though nothing is due
    // Each pass moves the clock on by 100, so a timeout expires after a number of passes and not
    // after real waiting.
    clock_.Advance(100);
    return done();
  });
}

TDataItem CommandTableFixture::StoredItem() {
  const TRef<TSLStorageObject> stored =
      CurrentStorageManager().GetObjectForReading(ProgramPath(DataFile("cmdtab.tvk")));
  // The file's "Items" array is read at index 0, so the command table has to stay the first item
  // stored in cmdtab.tvk.
  const auto& items = As<TSLArray>(As<TSLDictionary>(stored->GetData()).GetObjWithName("Items"));
  TDataItem item;
  item.SetDictionary(&As<TSLDictionary>(items.GetObjAtIndex(0)));
  return item;
}

}  // namespace tav::test
