#include "scripting/debugger/script_debugger.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/objects/ref_obj_manager.h"
#include "script/composites/sl_block.h"
#include "script/text/dbg_info.h"
#include "scripting/storage/storage_object_manager_script_object.h"
#include "tests/script/script_task_fixture.h"
#include "tests/support/build_paths.h"
#include "ui/application.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// A procedure called in a loop, a long string, a record, a dictionary holding itself (until the
// script breaks the cycle, which would outlive the run), a call into "called.sct", which it opens
// by "loadstoobj" through "StorageObjectManager", then a division by zero: the fixture with its
// lines ended as the parameter says.
std::string SteppingText(const std::string& line_end) {
  std::ifstream file(std::string(test::kTestDataFolder) + "/scripting/debug/stepping_lf.sct",
                     std::ios::binary);
  std::string text;
  for (std::string line; std::getline(file, line);) text += line + line_end;
  return text;
}

std::string FileText(const std::string& name) {
  std::ifstream file(std::string(test::kTestDataFolder) + "/scripting/debug/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(SteppingFixtureTest, TheTwinsDifferOnlyInTheirLineEnds) {
  EXPECT_EQ(FileText("stepping.sct"), SteppingText("\r\n"));
  EXPECT_EQ(FileText("stepping_lf.sct"), SteppingText("\n"));
}

class ScriptDebuggerTest : public test::ScriptTaskFixture {
 protected:
  ScriptDebuggerTest()
      : maker_([this](const std::string& name) {
          const auto found = texts_->find(name);
          return found == texts_->end() ? std::string() : found->second;
        }, *windows_) {
    ScriptDebuggerFactory = &maker_;
    storage_.AnnounceScriptClass(
        "StorageObjectManager", MakeRef<TStorageObjectManagerScriptClass>(TScriptSystemSource()), 1);
    AddScript("called.sct", FileText("called.sct"));
  }
  ~ScriptDebuggerTest() override {
    if (task_) {
      task_->Abort();
      RunUntilIdle(*task_);
    }
    task_.reset();
    delete view_;
    ScriptDebuggerFactory = nullptr;
  }

  // Starts the script in debug mode; the debugger halts it before its first word.
  void StartDebugging(const std::string& name, const std::string& text) {
    AddScript(name, text);
    task_ = std::make_unique<TScriptTask>();
    task_->SetDebugMode(true);
    task_->LoadScript(name);
    task_->Start();
    view_ = Debugger().View();
    ASSERT_TRUE(Halted());
  }
  TScriptDebugger& Debugger() const { return static_cast<TScriptDebugger&>(*task_->GetDebugger()); }
  TScrModel& Model() const { return Debugger().Model(); }
  uint16_t ID() const { return Model().CurrentID(); }
  TRichEdit& Edit() const { return view_->EditForID(ID()); }
  bool Halted() {
    return PumpUntil([&] { return Model().Change() == mcHalted || !task_->IsActive(); });
  }
  // The rich edit's position of the text's offset.
  int At(size_t offset) const { return view_->EditPosition(ID(), static_cast<int32_t>(offset)); }
  TFont FontAt(size_t offset) const { return Edit().Attributes(At(offset)); }
  bool Bold(size_t offset) const { return (FontAt(offset).Style & fsBold) != 0; }
  void ToggleAt(size_t offset) {
    Edit().SetSelection(At(offset), 0);
    view_->ToggleBreakAction->Execute();
  }
  int Breakpoints() const { return static_cast<int>(Model().Selection(ID())->Breakpoints.size()); }
  std::string TextOf(const std::string& name) const { return texts_->at(name); }

  TApplication application_;
  std::unique_ptr<TComponent> windows_ = std::make_unique<TComponent>(nullptr);  // as the main window
  TScriptDebuggerMaker maker_;
  std::unique_ptr<TScriptTask> task_;
  TScrView* view_ = nullptr;
};

TEST_F(ScriptDebuggerTest, AStartShowsTheScriptHaltedBeforeItsFirstWordInBold) {
  StartDebugging("stepping.sct", SteppingText("\r\n"));
  EXPECT_EQ(view_->Caption(), "ScriptDebugger - [stepping.sct]");
  EXPECT_TRUE(view_->Visible());
  ASSERT_EQ(view_->ScriptPgCtrl->PageCount(), 1);
  EXPECT_EQ(view_->ScriptPgCtrl->Pages(0)->Caption(), "stepping.sct");
  const size_t first = TextOf("stepping.sct").find("/Square");
  EXPECT_TRUE(Bold(first));
  EXPECT_FALSE(Bold(first - 1));
  for (TAction* action : {view_->RunAction, view_->StepIntoAction, view_->StepOverAction,
                          view_->ToggleBreakAction})
    EXPECT_TRUE(action->Enabled()) << action->Caption();
}

TEST_F(ScriptDebuggerTest, ToggleBreakSetsAndClearsTheBreakpointOfTheNameAtTheCaret) {
  for (const char* line_end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(line_end)));
    StartDebugging("stepping.sct", SteppingText(line_end));
    const std::string text = TextOf("stepping.sct");
    const size_t call = text.find("3 Square") + 2;
    // The same line and column, whatever the line ends.
    EXPECT_EQ(Edit().LineOf(At(call)), 3);
    EXPECT_EQ(Edit().ColumnOf(At(call)), 17);
    for (const size_t caret : {call, call + 3, call + 6}) {
      ToggleAt(caret);
      EXPECT_EQ(Breakpoints(), 1);
      EXPECT_EQ(FontAt(call).Color, clRed);
      EXPECT_EQ(FontAt(call + 5).Color, clRed);
      ToggleAt(caret);
      EXPECT_EQ(Breakpoints(), 0);
      EXPECT_EQ(FontAt(call).Color, clBlack);
    }
    ToggleAt(call - 2);  // the number 3
    ToggleAt(3);         // the comment
    EXPECT_EQ(Breakpoints(), 0);
    task_->Abort();
    ASSERT_TRUE(RunUntilIdle(*task_));
    task_.reset();
    delete view_;
    view_ = nullptr;
  }
}

TEST_F(ScriptDebuggerTest, RunHaltsAtTheBreakpointAndStepsGoIntoOrOverTheCall) {
  StartDebugging("stepping.sct", SteppingText("\r\n"));
  const std::string text = TextOf("stepping.sct");
  const size_t first = text.find("/Square");
  const size_t call = text.find("3 Square") + 2;
  ToggleAt(call);
  task_->Run();
  EXPECT_FALSE(view_->RunAction->Enabled());
  ASSERT_TRUE(Halted());
  EXPECT_EQ(task_->GetContext()->GetState(), csBreakpoint);
  EXPECT_TRUE(Bold(call));
  EXPECT_EQ(FontAt(call).Color, clRed);
  EXPECT_FALSE(Bold(first));
  EXPECT_GT(view_->OpStkView->Count(), 0);  // the loop's counter

  task_->StepInto();
  ASSERT_TRUE(Halted());
  const size_t body = text.find("x x mul");
  EXPECT_TRUE(Bold(body));
  EXPECT_FALSE(Bold(call));
  EXPECT_EQ(FontAt(call).Color, clRed);  // the breakpoint shows again

  // Out of the procedure, to the loop's next round, where the breakpoint halts the call again.
  task_->Run();
  ASSERT_TRUE(Halted());
  EXPECT_TRUE(Bold(call));
  task_->StepOver();
  ASSERT_TRUE(Halted());
  EXPECT_TRUE(Bold(text.find("0 pop")));
}

TEST_F(ScriptDebuggerTest, ARuntimeErrorShowsTheFailingWordAndTheStatus) {
  StartDebugging("stepping.sct", SteppingText("\r\n"));
  task_->Run();
  ASSERT_TRUE(RunUntilIdle(*task_));
  EXPECT_TRUE(Bold(TextOf("stepping.sct").find("idiv")));
  EXPECT_EQ(view_->StatusBar->PanelText(0), "[stepping.sct, 11] Runtime error: Division by zero");
  // The script it called got its page once.
  ASSERT_EQ(view_->ScriptPgCtrl->PageCount(), 2);
  EXPECT_EQ(view_->ScriptPgCtrl->Pages(1)->Caption(), "called.sct");
}

// "loadstoobj", run by the storage object manager, adds the page of the script it opens; the
// script that the manager gives shows on the operand stack element by element, and steps go into
// it on its page.
TEST_F(ScriptDebuggerTest, AScriptOpenedThroughTheStorageObjectManagerShowsInTheViews) {
  StartDebugging("stepping.sct", SteppingText("\r\n"));
  auto_release_.Stop();  // the live objects change only as the script runs
  view_->ViewMenu->Items(4)->Click();
  ToggleAt(TextOf("stepping.sct").find("exec"));
  task_->Run();
  ASSERT_TRUE(Halted());
  ASSERT_EQ(view_->ScriptPgCtrl->PageCount(), 2);
  EXPECT_EQ(view_->ScriptPgCtrl->Pages(1)->Caption(), "called.sct");

  ASSERT_EQ(view_->OpStkView->Count(), 1);
  const TTreeNode& loaded = *view_->OpStkView->Item(0);
  EXPECT_EQ(loaded.Text(), "0: [TSLBlock]");
  std::vector<std::string> elements;
  for (int i = 0; i < loaded.Count(); ++i) elements.push_back(loaded.Item(i)->Text());
  EXPECT_EQ(elements, (std::vector<std::string>{"0: 1 [TSLLongint]", "1: 2 [TSLLongint]",
                                                "2: add [TSLIdent]", "3: pop [TSLIdent]"}));
  ASSERT_EQ(view_->VarView->Count(), 2);
  EXPECT_EQ(view_->VarView->Item(0)->Caption(), "ObjectCount");
  EXPECT_EQ(view_->VarView->Item(0)->SubItem(0), std::to_string(RefObjManager.LiveObjects()));
  EXPECT_EQ(view_->VarView->Item(1)->Caption(), "RefCount");
  EXPECT_EQ(view_->VarView->Item(1)->SubItem(0), std::to_string(RefObjManager.References()));

  task_->StepInto();
  ASSERT_TRUE(Halted());
  EXPECT_EQ(view_->ScriptPgCtrl->ActivePage(), view_->ScriptPgCtrl->Pages(1));
  EXPECT_TRUE(Bold(TextOf("called.sct").find("1 2")));
  Debugger().AddScript("scripts/called.sct", ID());  // by another path: no second page
  // On to the end, which breaks the dictionary's cycle; the script's page stays the one.
  task_->Run();
  ASSERT_TRUE(RunUntilIdle(*task_));
  EXPECT_EQ(view_->ScriptPgCtrl->PageCount(), 2);
}

TEST_F(ScriptDebuggerTest, TheDictionaryStackShowsADictionaryHoldingItselfWithoutWalkingIt) {
  StartDebugging("stepping.sct", SteppingText("\n"));
  ToggleAt(TextOf("stepping.sct").find("exec"));
  task_->Run();
  ASSERT_TRUE(Halted());
  const TTreeNode* self = nullptr;
  for (int root = 0; root < view_->DictStkView->Count(); ++root) {
    const TTreeNode& dictionary = *view_->DictStkView->Item(root);
    for (int child = 0; child < dictionary.Count(); ++child)
      if (dictionary.Item(child)->Text() == "self: [TSLDictionary]") self = dictionary.Item(child);
  }
  ASSERT_NE(self, nullptr);
  ASSERT_EQ(self->Count(), 1);
  EXPECT_EQ(self->Item(0)->Text(), "self: [TSLDictionary]");
  EXPECT_EQ(self->Item(0)->Count(), 0);
  // On to the script's end, which breaks the cycle: aborted here, the dictionary would outlive it.
  task_->Run();
  ASSERT_TRUE(RunUntilIdle(*task_));
}

TEST_F(ScriptDebuggerTest, AScriptThatEndsWellGraysItsLastPosition) {
  StartDebugging("called.sct", FileText("called.sct"));
  task_->Run();
  ASSERT_TRUE(RunUntilIdle(*task_));
  EXPECT_EQ(view_->StatusBar->PanelText(0), "Script Finished!");
  // Run traces nothing: the position shown last was the first word.
  EXPECT_EQ(FontAt(TextOf("called.sct").find("1 2")).Color, clGray);
  EXPECT_FALSE(view_->RunAction->Enabled());
}

TEST_F(ScriptDebuggerTest, ResetClearsTheFlagsOfTheBreakpointsItForgets) {
  StartDebugging("stepping.sct", SteppingText("\n"));
  const size_t call = TextOf("stepping.sct").find("3 Square") + 2;
  ToggleAt(call);
  const TRef<TSLObject> element = Model().Selection(ID())->Breakpoints.at(0).Element;
  ASSERT_TRUE(element->DebugInfo()->GetBreakpoint());
  Debugger().Reset();
  EXPECT_FALSE(element->DebugInfo()->GetBreakpoint());
  EXPECT_EQ(view_->ScriptPgCtrl->PageCount(), 0);
}

TEST_F(ScriptDebuggerTest, ClosingTheWindowAbortsTheTaskAndAWindowWithoutDebuggerGoes) {
  StartDebugging("stepping.sct", SteppingText("\r\n"));
  view_->Close();
  ASSERT_TRUE(RunUntilIdle(*task_));
  EXPECT_EQ(task_->GetErrorText(), "script task aborted");
  EXPECT_FALSE(view_->Visible());
  view_->Show();
  task_.reset();  // with its debugger
  bool gone = false;
  view_->OnDestroyed = [&gone] { gone = true; };
  view_->Close();
  application_.HandleMessage();
  ASSERT_TRUE(PumpUntil([&] {
    application_.Post([] {});
    application_.HandleMessage();
    return gone;
  }));
  view_ = nullptr;
}

// A window left open when the program ends has lost its debugger: its owner frees it.
TEST_F(ScriptDebuggerTest, AWindowLeftOpenGoesWithItsOwner) {
  StartDebugging("stepping.sct", SteppingText("\r\n"));
  task_->Abort();
  ASSERT_TRUE(RunUntilIdle(*task_));
  task_.reset();  // with its debugger
  ASSERT_TRUE(view_->Visible());
  bool gone = false;
  view_->OnDestroyed = [&gone] { gone = true; };
  windows_.reset();
  EXPECT_TRUE(gone);
  view_ = nullptr;
}

TEST_F(ScriptDebuggerTest, CheckedViewsShareTheWidthWithSplittersBetween) {
  StartDebugging("called.sct", "[B 1 ]");
  view_->SetClientSize(600, 437);
  view_->LayoutViews();
  ASSERT_EQ(view_->DbgViews->Width(), 600);
  // Aligned to the left, each at the edge of the one before.
  EXPECT_EQ(view_->OpStkView->Left(), 0);
  EXPECT_EQ(view_->OpStkView->Width(), 297);
  EXPECT_TRUE(view_->DVSplitter1->Visible());
  EXPECT_EQ(view_->DVSplitter1->Left(), 297);
  EXPECT_EQ(view_->DictStkView->Left(), 300);
  EXPECT_EQ(view_->DictStkView->Left() + view_->DictStkView->Width(), 600);
  EXPECT_FALSE(view_->CallStkView->Visible());
  for (int item = 0; item < 5; ++item) view_->ViewMenu->Items(item)->SetChecked(false);
  view_->LayoutViews();
  for (TControl* control : {static_cast<TControl*>(view_->OpStkView),
                            static_cast<TControl*>(view_->DictStkView),
                            static_cast<TControl*>(view_->VarView)})
    EXPECT_FALSE(control->Visible());
  view_->ViewMenu->Items(4)->Click();
  EXPECT_TRUE(view_->VarView->Visible());
}

}  // namespace
}  // namespace tav
