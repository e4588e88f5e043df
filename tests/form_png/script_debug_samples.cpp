/*
 * Builds two script windows with fixed content, so that they can be rendered without a script
 * running. The task manager's list is filled by hand. The debugger gets the stepping fixture,
 * decoded and stored under a fixed name, and a model that is taken through the notifications of a
 * started and a halted script. The storage ID ties the decoded script, the model's script and its
 * breakpoints together, so it is made first.
 */
#include "tests/form_png/script_debug_samples.h"

#include <fstream>
#include <sstream>
#include <string>

#include "runtime/tasks/kx_scheduler.h"
#include "script/interpreter/sl_context.h"
#include "script/storage/storage_manager.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/text/sl_stream_decoder.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "script/values/sl_string_stream.h"
#include "scripting/debugger/scr_model.h"
#include "scripting/debugger/scr_view.h"
#include "scripting/forms/scr_ta_man_form.h"
#include "tests/support/build_paths.h"

namespace tav::form_png {

namespace {
constexpr const char* kScriptName = "C:\\Scripts\\Commissioning\\stepping.sct";

// Read in binary, so that the offsets searched for below count the bytes as the file holds them. A
// file that cannot be opened gives an empty text.
std::string SteppingText() {
  std::ifstream file(std::string(test::kTestDataFolder) + "/scripting/debug/stepping.sct",
                     std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The window with the model it shows, which goes with it.
class TSampleScrView final : public TScrView {
 public:
  // The view gets the fixture's text whatever name it asks for. The model is set in the body
  // because the base class is constructed before model_ exists.
  TSampleScrView() : TScrView(nullptr, [](const std::string&) { return SteppingText(); }) {
    SetModel(&model_);
  }
  // The member model_ is destroyed before the base class, so the view must let go of it here.
  ~TSampleScrView() override { SetModel(nullptr); }
  TScrModel& Model() { return model_; }

 private:
  TScrModel model_;
};

// A scheduler for the window's refresh task that nobody steps: the list stays as filled.
TKxScheduler& IdleScheduler() {
  // Static, because MainScheduler keeps pointing to it after this function and the sample have
  // ended.
  static TKxScheduler scheduler;
  MainScheduler = &scheduler;
  return scheduler;
}
}  // namespace

std::unique_ptr<TForm> ScriptTaskManagerSample() {
  IdleScheduler();
  auto form = std::make_unique<TScrTaManForm>(nullptr);
  const char* rows[][3] = {{"3", "...\\Commissioning\\stepping.sct", "Breakpoint"},
                           {"7", "C:\\Scripts\\Wait.sct", "Waiting"},
                           {"8", "-- no context --", "-"}};
  for (const auto& row : rows) {
    TListItem* item = form->ScriptTaskList->Add();
    item->SetCaption(row[0]);
    item->AddSubItem(row[1]);
    item->AddSubItem(row[2]);
  }
  form->ScriptTaskList->SetSelected(form->ScriptTaskList->Item(0));
  return form;
}

std::unique_ptr<TForm> ScriptDebuggerSample() {
  TStorageManager& storage = *StorageManager;
  const std::string text = SteppingText();
  // The same ID goes to the stream, the storage's data and the model below.
  const uint16_t id = storage.StorageIDs().AddID(kScriptName, nullptr);
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  stream->SetStorageName(kScriptName);
  stream->SetStorageID(id);
  TSLLookaheadStream reader(stream.Get());
  storage.StorageIDs().SetData(id, storage.Decoder().Decode(reader, true).Get());

  auto view = std::make_unique<TSampleScrView>();
  TScrModel& model = view->Model();
  const TRef<TSLContext> context = storage.CreateContext();
  context->SetScriptName(kScriptName);
  // Three values of two types fill the operand stack, the 3 pushed last.
  context->OperandStack().Push(MakeRef<TSLLongint>(1).Get());
  context->OperandStack().Push(MakeRef<TSLString>("abc").Get());
  context->OperandStack().Push(MakeRef<TSLLongint>(3).Get());
  model.SetContext(context.Get());
  model.Reset();
  model.AddScript(kScriptName, id);
  // Gives the place of a word's first occurrence, moved on by after: "3 Square" with 2 skips the
  // digit and the blank and lands on the S.
  const auto offset = [&text](const char* word, size_t after) {
    return static_cast<int32_t>(text.find(word) + after);
  };
  model.ToggleBreak(id, offset("3 Square", 2));
  model.ToggleBreak(id, offset("idiv", 0));
  model.Notify(mcStarted);
  // The length 6 covers just the word "Square", on which a breakpoint was set above.
  model.ShowPosition(id, offset("3 Square", 2), 6);
  model.Notify(mcHalted);
  return view;
}

}  // namespace tav::form_png
