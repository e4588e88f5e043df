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
#include "script/composites/sl_array.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

using fuzz::Try;
using test::DecodeText;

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
  static test::ParameterWorld& world =
      *new test::ParameterWorld([](const std::string& text) { return DecodeText(text); });
  TRef<TSLObject> value;
  try {
    value = DecodeText(std::string(reinterpret_cast<const char*>(data), size));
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
