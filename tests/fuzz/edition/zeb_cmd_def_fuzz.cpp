// Fuzz target: any bytes as the edition's command definition file, then entry images decoded
// against its commands, then sequencer texts. Reading ends with commands or a program exception;
// an image decodes to an entry whose own image has at most 54 bytes and decodes to the same
// image; a sequencer text parses or is refused, and parsed slots show as a text that parses to
// the same slots.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "data/units/device_unit.h"
#include "edition/configurator/zeb_motion_cmd.h"
#include "edition/configurator/zeb_sequencer_data.h"
#include "edition/configurator/zeb_table_entry.h"
#include "runtime/message_dlg_handler.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_startup.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

// The edition drive's units by number: 4 ms, 5 um, 6 um/s, 7 10 um/s2, 9 0.1 N.
const std::map<int32_t, std::unique_ptr<TDeviceUnit>>& Units() {
  static const auto& units = *[] {
    auto* made = new std::map<int32_t, std::unique_ptr<TDeviceUnit>>;
    const struct {
      int32_t uuid;
      const char* scale;
    } table[] = {{4, "0.001"}, {5, "1.0E-6"}, {6, "1.0E-6"}, {7, "1.0E-5"}, {9, "0.1"}};
    for (const auto& unit : table) {
      const std::string scale = unit.scale;
      const TRef<TSLObject> record = test::DecodeText(
          "[D /UUID " + std::to_string(unit.uuid) + " /UnitName 'U' /SICaption 's' /SIOffset 0.0 " +
          "/SIScale " + scale + " /MetricCaption 'm' /MetricOffset 0.0 /MetricScale " + scale +
          " /ImperialCaption 'i' /ImperialOffset 0.0 /ImperialScale " + scale + " ]");
      (*made)[unit.uuid] = std::make_unique<TDeviceUnit>(As<TSLDictionary>(record.Get()));
    }
    return made;
  }();
  return units;
}

const TDeviceUnit* UnitOf(int32_t number) {
  auto found = Units().find(number);
  return found == Units().end() ? nullptr : found->second.get();
}

void DecodeImages(fuzz::FuzzInput& input, const TZebMotionCmdList& commands) {
  while (!input.Empty()) {
    const size_t length = input.Byte() % 64;
    TZebTableEntry entry(1, commands);
    fuzz::Try([&] { entry.LoadFromImage(input.Bytes(length)); });
    const std::string image = entry.SaveToImage();
    Check(image.size() <= TZebTableEntry::kMaxImageSize);
    Check(entry.IsDefined() == !image.empty());
    if (image.empty()) continue;
    TZebTableEntry copy(2, commands);
    copy.LoadFromImage(image);
    Check(copy.Command() == entry.Command());
    Check(copy.SaveToImage() == image);
  }
}

void ParseSequences(const std::string& text) {
  TZebSequencerData data;
  if (!data.ParseText(text, 255)) return;
  // A parsed sequence is in its one form: its text parses to the same slots.
  TZebSequencerData shown;
  shown.SetSlots(data.GetPendingSlots());
  TZebSequencerData parsed;
  Check(parsed.ParseText(shown.GetText(), 255));
  Check(parsed.GetPendingSlots() == data.GetPendingSlots());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = [] {
    CreateStorageManager();
    SetMessageDlgHandler(
        [](const std::string&, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) { return mrOk; });
    return true;
  }();
  (void)started;
  fuzz::FuzzInput input(data, size);
  const size_t file_length = input.Byte() | input.Byte() << 8;
  const std::string file = input.Bytes(file_length);
  TZebMotionCmdList commands;
  fuzz::Try([&] {
    const TRef<TSLObject> contents = test::DecodeText(file);
    commands = ReadZebCommandDefinitions(contents.Get(), UnitOf);
  });
  for (const auto& command : commands) {
    for (int32_t i = 0; i < command->ParameterCount(); ++i) {
      const TZebMotionCmdPar& parameter = command->Parameter(i);
      Check(parameter.ByteOffset() >= 2 && parameter.ByteOffset() + parameter.Width() <= 34);
      Check(parameter.LowerLimit() <= parameter.UpperLimit() || parameter.LowerLimit() > 0);
    }
  }
  const size_t text_length = input.Byte();
  ParseSequences(input.Bytes(text_length));
  DecodeImages(input, commands);
  return 0;
}
