// Fuzz target: any bytes as the script text of module files. A dictionary, or each dictionary of
// an array in turn, is loaded as one module of an offline drive's parameter tree, of a user level
// that the input's length chooses; the tree then runs its visibility update with its booleans
// unread and again with every node at its default, and its help texts name the UPIDs they mark.
// Every failure must be a program exception, and the tree must hold together: each node one
// level below its parent, at most 255 deep, found under its UPID.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/parameters/types/root_dir_parameter.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_array.h"
#include "script/text/script_text_decoder.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string_stream.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

TRef<TSLObject> Decode(const std::string& text) {
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  TSLLookaheadStream reader(stream.Get());
  return decoder->Decode(reader, false);
}

template <class TAction>
void Try(TAction action) {
  try {
    action();
  } catch (const Exception&) {
  }
}

std::vector<const TSLDictionary*> Modules(TSLObject* value) {
  std::vector<const TSLDictionary*> modules;
  if (Is<TSLDictionary>(value)) modules.push_back(&As<TSLDictionary>(value));
  if (Is<TSLArray>(value)) {
    const auto& array = As<TSLArray>(value);
    for (int32_t i = 0; i < array.GetCount(); ++i) {
      if (Is<TSLDictionary>(array.GetObjAtIndex(i))) {
        modules.push_back(&As<TSLDictionary>(array.GetObjAtIndex(i)));
      }
    }
  }
  return modules;
}

void CheckTree(TParameterService& service) {
  service.IterateAll([&service](TParameter& node, bool&) {
    if (node.Level() != node.Parent()->Level() + 1 || node.Level() > 255 ||
        service.GetParameter(node.UPID()) != &node) {
      __builtin_trap();
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static test::ParameterWorld& world = *new test::ParameterWorld(Decode);
  static const bool quiet = [] {
    SetMessageDlgHandler([](const std::string&, TMsgDlgType, TMsgDlgButtons) { return 0; });
    return true;
  }();
  (void)quiet;
  TRef<TSLObject> value;
  try {
    value = Decode(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
    return 0;
  }
  static const char* const kUsers[] = {"GUEST", "USER", "SERVICE", "DEVELOPER"};
  TDevice& device = world.OpenDrive(kUsers[size % 4]);
  TParameterService& service = test::ParameterWorld::Parameters(device);
  int32_t index = 0;
  for (const TSLDictionary* module : Modules(value.Get())) {
    service.LoadModule("Tree" + std::to_string(index++), *module);
  }
  CheckTree(service);
  service.IterateAll([](TParameter& node, bool&) { node.TreeLoaded(true); });
  Try([&] { service.UpdateVisibility(); });
  service.IterateAll([](TParameter& node, bool&) { Try([&] { node.SetDefault(usMetric); }); });
  Try([&] { service.UpdateVisibility(); });
  Try([&] { service.ResolveHelpTextUPIDs(); });
  world.CloseDrive(device);
  test::BreakCycles(value.Get());
  return 0;
}
