/*
 * Runs scripts that use the Device script object inside the program fixture: logging in and out,
 * calls refused in the wrong state, and what remains after a device has gone. A script leaves its
 * results on the operand stack, and the run gives them back as one text to compare. Some cases
 * create the device by script; others log in through the window first and reach that same device
 * by its name with AssignDevice. The latter have to let the window settle before they use it.
 */
#include "scripting/devices/device_script_object.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/msg_dlg_types.h"
#include "runtime/objects/object_registry_manager.h"
#include "runtime/objects/ref_obj_manager.h"
#include "scripting/services/parameter_service_script_object.h"
#include "tests/scripting/program_script_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "ui/application.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

using TParameterServiceObject = TParameterServiceScriptObject;

class DeviceScriptObjectTest : public test::ProgramScriptFixture {
 protected:
  // The name of the device the window opened, as script text.
  static std::string NameOf(TTreeAppForm& window) {
    // Quoted for use inside a script's source. The window must have a current device, as the
    // pointer is followed unchecked.
    return test::ScriptString(window.CurrentDevice()->Name());
  }
  static int DevicesShown(const TTreeAppForm& window) {
    // The devices are the children of the tree's first root node, which therefore has to exist.
    return window.MainTreeView->Item(0)->Count();
  }
};

TEST_F(DeviceScriptObjectTest, CreateDeviceReturnsOnceTheServicesHaveStartedAndDestroyLogsOut) {
  InProgram([this] {
    // CreateDevice takes name and value pairs, then their count, here 3, then 'BOX7' and
    // 'TavrioOnline'. The status is read straight after it with no wait between, so 'Started'
    // proves that the call itself waited. Indexes 0 to 7 cover the 8 services counted.
    test::TScriptTaskRun run(
        "[B /d Device def 'PortName' 'COM3' 'UserName' 'SERVICE' 'Password' 's2' 3 'BOX7' "
        "'TavrioOnline' d.CreateDevice 'DeviceStatus' d.GetDeviceVar d.GetServiceCount "
        "0 d.GetServiceNames 1 d.GetServiceNames 2 d.GetServiceNames 3 d.GetServiceNames "
        "4 d.GetServiceNames 5 d.GetServiceNames 6 d.GetServiceNames 7 d.GetServiceNames "
        "d.GetPortCount 'CAN' d.GetPortType 0 d.GetDeviceNames ]");
    const std::string started = run.Finish();
    EXPECT_EQ(started,
              "'Started' 8 'ModuleService' 'VeskService' 'StatusService' 'LoaderService' "
              "'UnitService' 'ParameterService' 'VariableService' 'OsciService' 12 'CAN' 'BOX7'");
    // Then goes on with the same run: d is still defined and the earlier results are still on the
    // stack, hence the old text followed by 0.
    EXPECT_EQ(run.Then("[B d.DestroyDevice d.GetDeviceCount ]"), started + " 0");
    EXPECT_EQ(Requests().back(), "02");
  });
}

// What the program holds between two logins, which logins in a row must not add to.
struct THeld {
  int32_t objects;   // reference-counted
  int32_t nodes;     // entries of the message dispatcher's node table
  int32_t devices;   // of the device manager
  int32_t opened;    // entries of the Vesk server's device list
  int32_t names;     // of the object registry
  int32_t lines;     // of the login information window
  // Being defaulted, the comparison takes in a field added later by itself; the output operator
  // and Held have to be extended by hand.
  bool operator==(const THeld&) const = default;
};

// GoogleTest prints both sides with this when a comparison fails, so the count that grew can be
// read by name.
std::ostream& operator<<(std::ostream& out, const THeld& held) {
  return out << held.objects << " objects, " << held.nodes << " nodes, " << held.devices
             << " devices, " << held.opened << " opened, " << held.names << " names, "
             << held.lines << " lines";
}

THeld Held() {
  // The pool is released before the counting, so that objects it still holds aren't taken for kept
  // ones. The values below must follow the order of the fields: all are int32_t, and a swap would
  // compile unnoticed.
  RefObjManager.ReleasePool();
  return {RefObjManager.LiveObjects(), MessageDispatcher->NodeCount(),
          MainForm->System().DeviceManager().GetDeviceCount(),
          MainForm->System().VeskServer().DeviceCount(), ObjectRegistry->GetCount(),
          ProgramForms.LoginInfoForm->Memo1->Lines().Count()};
}

// A script that logs in, reads a parameter a few times and logs out, again and again.
TEST_F(DeviceScriptObjectTest, LoginsInARowKeepNothingOfTheOnesBefore) {
  InProgram([] {
    const std::string login =
        "[B /d Device def 'PortName' 'COM3' 'UserName' 'SERVICE' 'Password' 's2' 3 'BOX7' "
        "'TavrioOnline' d.CreateDevice /p ParameterService def 'BOX7' p.Connect "
        "5 [B p.PrepareUpdate 1000 p.UpdateParameter p.ExecuteUpdate ] repeat "
        "p.Disconnect d.DestroyDevice d.GetDeviceCount ]";
    ASSERT_EQ(test::RunScriptTask(login), "0");
    // The baseline is taken after one full login, not before it, so what the first login sets up
    // once doesn't count as growth. One object kept per login would show as 4 more after the loop.
    const THeld after_one = Held();
    EXPECT_EQ(after_one.devices, 0);
    EXPECT_EQ(after_one.opened, 0);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(test::RunScriptTask(login), "0");
    EXPECT_EQ(Held(), after_one);
  });
}

TEST_F(DeviceScriptObjectTest, CreateDeviceOnASilentDriveReturnsWithTheError) {
  drive_.SetSilent(true);
  InProgram([this] {
    // Announced before the script starts, because the message comes up while CreateDevice is
    // running.
    run_.dialogs.ExpectMessage("The controller does not answer.", mrOk);
    test::TScriptTaskRun run(
        "[B /d Device def 'PortName' 'COM3' 'UserName' 'GUEST' 2 'BOX7' 'TavrioOnline' "
        "d.CreateDevice 'DeviceStatus' d.GetDeviceVar d.DestroyDevice ]");
    RunAdvancing([&run] { return run.Ended(); });
    // CreateDevice raises no script error here: the script goes on to read the status, and
    // DestroyDevice still finds a device to destroy.
    EXPECT_EQ(run.Finish(), "'Error'");
  });
}

TEST_F(DeviceScriptObjectTest, AnObjectWithOrWithoutADeviceRefusesWhatNeedsTheOther) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    const std::string name = NameOf(window);
    // Each script runs in a task of its own with a new d, but the window's device stays
    // throughout. That is why a count after DestroyDevice is 1, and why index 1 is out of bounds
    // once the BOX8 devices are gone.
    const struct {
      std::string script;
      // The stack's content, bottom first. Operands pushed before the guarded block remain below
      // the message, as 'k' 'v' 1 do in the first case; those pushed inside it don't, as the 1
      // before GetDeviceNames. Of a name given twice, the value written first is read back: 'a'
      // for 'Foo'.
      const char* result;
    } cases[] = {
        {name + " d.AssignDevice 'k' 'v' 1 'BOX9' 'TavrioOnline' [B d.CreateDevice ] "
                "[B /Msg get ] tryexcept",
         "'k' 'v' 1 'BOX9' 'TavrioOnline' 'Device already assigend'"},
        {"'DeviceStatus' [B d.GetDeviceVar ] [B /Msg get ] tryexcept",
         "'DeviceStatus' 'Device not assigend'"},
        {"[B d.DestroyDevice ] [B /Msg get ] tryexcept", "'Device not assigend'"},
        {"'Foo' 'a' 'Foo' 'b' 'Bar' 'c' 3 'BOX8' 'TavrioOffline' d.CreateDevice 'Foo' "
         "d.GetDeviceVar 'Bar' d.GetDeviceVar d.DestroyDevice d.GetDeviceCount",
         "'a' 'c' 1"},
        {"0 'BOX8' 'TavrioOffline' d.CreateDevice 'DeviceStatus' d.GetDeviceVar "
         "d.GetServiceCount d.DestroyDevice",
         "'Started' 0"},
        {"[B 1 d.GetDeviceNames ] [B /Msg get ] tryexcept",
         "'TDeviceManager.GetDeviceAtIndex: index out of bounds'"},
        {"[B 'NoSuchDevice' d.AssignDevice ] [B /Msg get ] tryexcept",
         "'TDeviceManager.GetDevice: device with name @'NoSuchDevice@' not found'"},
        // The password reads as empty wherever a script asks for it.
        {name + " d.AssignDevice 'Password' d.GetDeviceVar 'VeskService' 'Password' "
                "d.GetServiceVar 'UserName' d.GetDeviceVar",
         "'' '' 'SERVICE'"},
    };
    for (const auto& c : cases) {
      EXPECT_EQ(test::RunScriptTask("[B /d Device def " + c.script + " ]"), c.result)
          << c.script;
    }
  });
}

TEST_F(DeviceScriptObjectTest, DestroyingTheWindowsDeviceLogsItOutAndItLeavesTheWindow) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    ASSERT_EQ(DevicesShown(window), 1);
    // The script destroys a device it only assigned and didn't create; the manager's count is 0
    // before the script ends.
    EXPECT_EQ(test::RunScriptTask("[B /d Device def " + NameOf(window) +
                                  " d.AssignDevice d.DestroyDevice d.GetDeviceCount ]"),
              "0");
    // The tree may follow later than the manager's list, so this waits for it instead of checking
    // at once.
    RunUntil([&window] { return DevicesShown(window) == 0; });
  });
  EXPECT_EQ(Requests().back(), "02");
}

TEST_F(DeviceScriptObjectTest, ObjectsLetGoOfADeviceLoggedOutInTheWindow) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    const std::string name = NameOf(window);
    // The run stays in scope to the end of the case, which keeps d and p available after their
    // script has finished.
    test::TScriptTaskRun run("[B /d Device def " + name + " d.AssignDevice /p ParameterService " +
                             "def " + name + " p.Connect ]");
    EXPECT_EQ(run.Finish(), "");
    ASSERT_NE(run.Object<TDeviceScriptObject>("d").Device(), nullptr);
    ASSERT_EQ(run.Object<TParameterServiceObject>("p").State(),
              TParameterServiceObject::psConnected);
    // The logout comes from the window, so no script call tells d or p that their device is going.
    window.LogoutAct->Execute();
    // The device's services go a moment after it has left the list.
    TParameterServiceObject& parameters = run.Object<TParameterServiceObject>("p");
    RunUntil([&parameters] {
      return parameters.State() == TParameterServiceObject::psNotConnected;
    });
    EXPECT_EQ(MainForm->System().DeviceManager().GetDeviceCount(), 0);
    // The object must hold null by now, not a pointer to the device that has gone.
    EXPECT_EQ(run.Object<TDeviceScriptObject>("d").Device(), nullptr);
    // Both objects remain usable and answer with script errors. SelectParameter stands outside any
    // guarded block: it has to accept 1000 without a connection and leave nothing on the stack.
    EXPECT_EQ(run.Then("[B [B 'DeviceStatus' d.GetDeviceVar ] [B /Msg get ] tryexcept "
                       "[B p.PrepareUpdate ] [B /Msg get ] tryexcept 1000 p.SelectParameter ]"),
              "'Device not assigend' 'PrepareUpdate isn@'t allowed in this state'");
  });
}

}  // namespace
}  // namespace tav
