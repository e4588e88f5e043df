// Fuzz target: any bytes as the script text of module definitions and unit tables. A dictionary,
// or each dictionary of an array in turn, gives its unit table, its device-unit records and its
// visibility flags, which are then evaluated; every failure must be a program exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/visibility/visibility_controller.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

using fuzz::Try;
using test::DecodeText;

void UseDeviceUnits(const TSLDictionary& definition) {
  if (!definition.Exists("Units") || !Is<TSLArray>(definition.GetObjWithName("Units"))) return;
  const auto& units = As<TSLArray>(definition.GetObjWithName("Units"));
  for (int32_t i = 0; i < units.GetCount(); ++i) {
    Try([&] {
      const TDeviceUnit unit(As<TSLDictionary>(units.GetObjAtIndex(i)));
      for (const TUnitSystem system : {usSI, usMetric, usEnglish, usImperial}) {
        Try([&] { unit.TextToRaw(unit.RawToText(system, 12345), system); });
        Try([&] { unit.ScaledToRaw(system, 1E300); });
      }
    });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRef<TSLObject> value;
  try {
    value = DecodeText(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
    return 0;
  }
  std::vector<const TSLDictionary*> definitions;
  if (Is<TSLDictionary>(value.Get())) definitions.push_back(&As<TSLDictionary>(value.Get()));
  if (Is<TSLArray>(value.Get())) {
    const auto& array = As<TSLArray>(value.Get());
    for (int32_t i = 0; i < array.GetCount(); ++i) {
      if (Is<TSLDictionary>(array.GetObjAtIndex(i))) {
        definitions.push_back(&As<TSLDictionary>(array.GetObjAtIndex(i)));
      }
    }
  }
  TUnitManager units;
  TVisibilityController flags;
  for (const TSLDictionary* definition : definitions) {
    Try([&] { units.AddBaseUnits(*definition); });
    UseDeviceUnits(*definition);
    Try([&] { flags.LoadFlags(*definition); });
  }
  flags.ClearAll();
  for (int pass = 0; pass < 20; ++pass) {
    flags.StoreValues();
    Try([&] { flags.CalculateAll(); });
    if (flags.Unchanged()) break;
  }
  test::BreakCycles(value.Get());
  return 0;
}
