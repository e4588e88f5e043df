// Fuzz target: any bytes as the script text of parameter description records. Each record of an
// array (or the one record) whose record type names a registered class becomes a node of an
// offline drive's tree, the units of a dictionary with "Units" go to the drive's unit service;
// every text of a node's record is then read as a value in each display mode, the texts of the
// value and its limits are written, and its bytes are taken as the drive's answer to a read.
// Every failure must be a program exception.
#include <cstddef>
#include <cstdint>
#include <string>

#include "comm/patterns/commands/custom_pattern.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

using fuzz::Try;
using test::DecodeText;

// The bytes of every text of the record, which the node reads as values and answers.
void UseTexts(TParameter& node, const TSLNamedCollection& record, TParameterService& service) {
  for (int32_t i = 0; i < record.GetCount(); ++i) {
    if (!Is<TSLString>(record.GetObjAtIndex(i))) continue;
    const std::string text = record.GetString(i);
    for (const char* mode : {"SCALED", "DEC", "HEX", "BIN"}) {
      Try([&] { node.SetValueText(text, usMetric, mode); });
    }
    Try([&] { node.SetDefault(usImperial); });
    TVeskActor& actor = service.Actor();
    const TCustomPattern& read = *service.CommandSet()->ReadPattern();
    actor.Clear();
    read.Put(actor, "");
    actor.Reset();
    TCustomRecord answer = read.Get(actor);
    answer.Answer = TShortBytes::Of(text);
    actor.SetData(sizeof answer, &answer);
    node.ReadDone(actor);
  }
  node.ApplyValue();
  for (const TUnitSystem system : {usSI, usMetric, usEnglish, usImperial}) {
    for (const char* mode : {"SCALED", "DEC", "HEX", "BIN", "ABC"}) {
      Try([&] { node.GetValueText(system, mode); });
      Try([&] { node.GetDefaultText(system, mode); });
      if (auto* number = dynamic_cast<TGenericIntParameter*>(&node)) {
        number->GetMinText(system, mode);
        number->GetMaxText(system, mode);
      }
    }
  }
  for (int32_t accessor = 0; accessor <= 5; ++accessor)
    Try([&] { node.GetPropertyText(accessor); });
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
  TDevice& device = world.OpenDrive("");
  auto& units = dynamic_cast<TUnitService&>(device.GetService("UnitService"));
  TParameterService& service = test::ParameterWorld::Parameters(device);
  service.Visibility().AddFlag("ShowAdv");
  service.AddTreeName("Fuzz");

  TSLCollection* elements = Is<TSLArray>(value.Get()) ? &As<TSLArray>(value.Get()) : nullptr;
  const int32_t count = elements ? elements->GetCount() : 1;
  TParameter* parent = &service.Root();
  for (int32_t i = 0; i < count; ++i) {
    TSLObject* element = elements ? elements->GetObjAtIndex(i) : value.Get();
    if (Is<TSLDictionary>(element)) Try([&] { units.LoadUnits(As<TSLDictionary>(element)); });
    if (!Is<TSLRecord>(element)) continue;
    const auto& record = As<TSLRecord>(element);
    if (!ParameterManager->ParameterClassExists(record.GetTypeName())) continue;
    // Each node goes under the one before it, so that the tree grows deep, as deep as the levels
    // of a module go.
    if (parent->Level() >= 255) parent = &service.Root();
    Try([&] {
      parent = &parent->AddChild(
          ParameterManager->GetParameterClass(record.GetTypeName())(service, record));
      UseTexts(*parent, record, service);
    });
  }
  service.Root().Iterate(false, [](TParameter& node, bool&) { node.GetPathName(); });
  world.CloseDrive(device);
  test::BreakCycles(value.Get());
  return 0;
}
