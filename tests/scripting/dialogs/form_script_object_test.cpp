/*
 * Runs scripts that build a window with one control of each kind and then works that window from
 * C++, as a user would. Results are read from the script's stack, printed from the bottom up. The
 * object "f" leads from a finished or waiting script to its TScriptForm, which stays usable after
 * the script has ended. The later tests connect an EventDispatcher, which records the window's
 * events and plays them back to a script procedure.
 */
#include "scripting/dialogs/form_script_object.h"

#include <gtest/gtest.h>

#include <string>

#include "script/interpreter/sl_context.h"
#include "scripting/forms/script_form.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "ui/controls/button.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// A window "f" of 300 by 200 with one control of each kind, "Ed" and "Rad" in the group "Grp".
const char* const kForm =
    "/f 'Dialog' 300 200 Form def "
    "'Lbl' '' 'Name:' 8 8 f.AddLabel "
    "'Grp' '' 'Group' 8 100 200 80 f.AddGroup "
    "'Ed' 'Grp' 'abc' 8 20 f.AddEdit "
    "'OkBtn' '' 'OK' 1 8 40 f.AddButton "
    "'Chk' '' 'Check' 1 100 8 f.AddCheck "
    "'Rad' 'Grp' 'Radio' 0 8 50 f.AddRadio "
    "'Cbo' '' 100 40 f.AddCombo 'Cbo' 'one' f.AddString 'Cbo' 'two' f.AddString "
    "'Ip' '' 21 121 150 70 f.AddIP4AddressEdit "
    "'Big' '' 'Title' 120 8 12 true f.AddLabelWithSize ";

class FormScriptObjectTest : public test::ScriptClassFixture {
 protected:
  FormScriptObjectTest() { application_.SetDialogs(&dialogs_); }
  // Catches a modal window or message that was expected but never came.
  ~FormScriptObjectTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  // The form's commands leave nothing on the stack, so a result consists of what the body left.
  static std::string Script(const std::string& body) { return "[B " + std::string(kForm) + body + " ]"; }
  static TScriptForm& Form(test::TScriptTaskRun& run) {
    return run.Object<TFormScriptObject>("f").Form();
  }
  // The name has to be that of a button; for another control the cast throws.
  static void Click(TForm& form, const char* name) {
    dynamic_cast<TButton&>(*form.FindComponent(name)).Click();
  }
  // A click should find the script already waiting, so the script is run up to that state first.
  void RunUntilWaiting(test::TScriptTaskRun& run) {
    application_.RunUntil([&] { return run.Task().GetContext()->GetState() == csWaiting; });
  }

  TScriptedDialogs dialogs_;
};

// "LastButton" is not a control but a name for the last click. Its text is the button's name and
// its number is the 1 that "OkBtn" was made with.
TEST_F(FormScriptObjectTest, AScriptWaitsForAButtonOfItsWindow) {
  test::TScriptTaskRun run(
      Script("f.WaitButton 'LastButton' f.GetStrVal 'LastButton' f.GetIntVal"));
  RunUntilWaiting(run);
  TScriptForm& form = Form(run);
  EXPECT_TRUE(form.Visible());
  EXPECT_EQ(form.Control("Ed")->Parent(), form.Control("Grp"));
  Click(form, "OkBtn");
  EXPECT_EQ(run.Finish(), "'OkBtn' 1");

  // Closing the window ends the wait as well, and only hides the window.
  test::TScriptTaskRun closing(Script("f.WaitButton 'LastButton' f.GetStrVal"));
  RunUntilWaiting(closing);
  Form(closing).UserClose();
  EXPECT_EQ(closing.Finish(), "''");
  EXPECT_FALSE(Form(closing).Visible());
}

// The function given to ExpectModal acts while the window is modal. Its click ends the window, and
// Execute leaves the button's number, 1.
TEST_F(FormScriptObjectTest, ExecuteShowsTheWindowModalThroughTheDialogs) {
  dialogs_.ExpectModal("ScriptForm", [](TForm& form) { Click(form, "OkBtn"); });
  EXPECT_EQ(test::RunScriptTask(Script("f.Execute 'LastButton' f.GetStrVal")), "1 'OkBtn'");
}

// Each row gets a new window, so no row depends on the one before. Names are compared without
// regard to case: "ed" collides with "Ed". An unknown name raises nothing and gives -1 or an empty
// text.
TEST_F(FormScriptObjectTest, ControlsGiveAndTakeValuesByKind) {
  // Some rows look odd but are meant: a radio button set to 5 reads 1, and a combo text that is
  // not in its list leaves index -1. The IP number 3232235521 exceeds a signed 32-bit value and
  // must not turn negative. GetSize and GetPosition leave the second value below the first, so 20
  // 30 comes back as 30 20.
  const struct {
    const char* body;
    const char* result;
  } cases[] = {
      {"'Ed' f.GetStrVal 'Ed' '42' f.SetStrVal 'Ed' f.GetIntVal 'Ed' 7 f.SetIntVal 'Ed' f.GetStrVal",
       "'abc' 42 '7'"},
      {"'Lbl' f.GetStrVal 'Lbl' 5 f.SetIntVal 'Lbl' f.GetIntVal", "'Name:' 5"},
      {"'OkBtn' f.GetStrVal 'OkBtn' f.GetIntVal", "'OK' 1"},
      {"'Cbo' f.GetIntVal 'Cbo' 'two' f.SetStrVal 'Cbo' f.GetStrVal 'Cbo' f.GetIntVal", "-1 'two' 1"},
      {"'Cbo' 0 f.SetIntVal 'Cbo' f.GetStrVal 'Cbo' 'three' f.SetStrVal 'Cbo' f.GetIntVal",
       "'one' -1"},
      {"'Chk' f.GetIntVal 'Chk' 0 f.SetIntVal 'Chk' f.GetIntVal 'Chk' f.GetStrVal", "1 0 ''"},
      {"'Rad' f.GetIntVal 'Rad' 5 f.SetIntVal 'Rad' f.GetIntVal", "0 1"},
      {"'Ip' 3232235521 f.SetIntVal 'Ip' f.GetIntVal 'Ip' f.GetStrVal", "3232235521 ''"},
      {"'None' f.GetIntVal 'None' f.GetStrVal 'None' 1 f.Enable 'None' 0 f.Visible", "-1 ''"},
      {"'LastButton' f.GetIntVal 'LastButton' f.GetStrVal", "0 ''"},
      {"f.GetSize 20 30 f.SetPosition f.GetPosition", "200 300 30 20"},
      {"[B 'Lbl' f.GetIntVal ] [B /Msg get ] tryexcept", "'@'Name:@' is not a valid integer value'"},
      {"[B 'ed' '' 'x' 0 0 f.AddEdit ] [B /Msg get ] tryexcept",
       "'Form.AddEdit: component name @'ed@' is already used'"},
      {"[B '1x' '' 'x' 1 0 0 f.AddButton ] [B /Msg get ] tryexcept",
       "'Form.AddButton: @'1x@' is not a valid component name'"},
      {"'' '' 'x' 0 0 f.AddEdit '' f.GetIntVal", "-1"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::RunScriptTask(Script(c.body)), c.result) << c.body;
}

// Each script starts with a recorder "d" whose procedure "OnEvent" gives the event's name; "id"
// is its event ID.
TEST_F(FormScriptObjectTest, TheDispatcherRecordsTheWindowsEventsAndPlaysThemBack) {
  // The procedure takes three values from the event object, using dup and exch to keep the object
  // on top until the last get. It leaves event, name and modal result for each event played.
  test::TScriptTaskRun first(
      Script("/d EventDispatcher def /id /OnEvent d.RegisterEventProcedure def "
             "/OnEvent [B dup /Event get exch dup /Name get exch /ModalResult get ] def "
             "id f.SetOnFormEvent d.StartRecording id"));
  EXPECT_EQ(first.Finish(), "1");  // entry 0 is the placeholder
  // The script has ended by now; the recorder and the window's event ID still work for these
  // clicks.
  Click(Form(first), "OkBtn");
  Click(Form(first), "OkBtn");
  // Then continues on the same stack, so the event ID left by the first part is popped first.
  EXPECT_EQ(first.Then("[B pop d.Play ]"), "'ButtonClick' 'OkBtn' 1 'ButtonClick' 'OkBtn' 1");

  // Events are recorded only while recording is on and the window has an event ID. The rows leave
  // out one of these in turn, or clear the record before playing it. The last two check that a
  // start or stop in the wrong state raises.
  const struct {
    const char* before;  // the script before the test clicks
    int clicks;
    bool close;
    const char* after;
    const char* result;
  } cases[] = {
      {"id f.SetOnFormEvent d.StartRecording", 1, true, "d.Play", "'ButtonClick' 'FormClose'"},
      {"d.StartRecording", 1, true, "d.Play", ""},  // event ID 0
      {"id f.SetOnFormEvent", 1, false, "d.StartRecording d.Play", ""},
      {"id f.SetOnFormEvent d.StartRecording d.StopRecording", 1, false, "d.Play", ""},
      {"id f.SetOnFormEvent d.StartRecording", 1, false, "d.Clear d.Play d.Play", ""},
      {"d.StartRecording [B d.StartRecording ] [B /Msg get ] tryexcept", 0, false, "",
       "'StartRecording must be called in state @'stopped@''"},
      {"[B d.StopRecording ] [B /Msg get ] tryexcept", 0, false, "",
       "'StopRecording must be called in state @'recording@''"},
  };
  for (const auto& c : cases) {
    test::TScriptTaskRun run(Script("/d EventDispatcher def /id /OnEvent d.RegisterEventProcedure "
                                    "def /OnEvent [B /Event get ] def " +
                                    std::string(c.before)));
    // In the tryexcept rows this first part already leaves the message on the stack, and the empty
    // second part just prints it.
    run.Finish();
    for (int i = 0; i < c.clicks; ++i) Click(Form(run), "OkBtn");
    if (c.close) Form(run).UserClose();
    EXPECT_EQ(run.Then("[B " + std::string(c.after) + " ]"), c.result) << c.before;
  }

  // An ID without an entry is shown as an error; the event is lost.
  test::TScriptTaskRun invalid(Script("5000 f.SetOnFormEvent"));
  // SetOnFormEvent accepts the unknown ID without an error. It is looked up when an event comes,
  // so the message is expected after the script has ended.
  ASSERT_EQ(invalid.Finish(), "");
  dialogs_.ExpectMessage("Invalid event id: 5000", mrOk);
  Click(Form(invalid), "OkBtn");
}

}  // namespace
}  // namespace tav
