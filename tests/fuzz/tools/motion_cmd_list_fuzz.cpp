// Fuzz target: any bytes as a motion-command list. The load keeps what it read before a failure;
// every category then names only commands of the list (or the Custom command), and every
// command's default values pack into the drive's 32 parameter bytes and read back by their type.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "drive/control_panel/control_panel_manager.h"
#include "drive/control_panel/motion_cmd_catalogue.h"
#include "tests/fuzz/try.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Listed(const TMotionCmdCatalogue& catalogue, const TMotionCmd* command) {
  if (command == catalogue.CustomCommand()) return true;
  for (const auto& listed : catalogue.Commands()) {
    if (listed.get() == command) return true;
  }
  return false;
}

void CheckCommand(const TMotionCmdCatalogue& catalogue, const TMotionCmd& command) {
  Check(Listed(catalogue, &command));
  Check(command.ParameterCount() <= 8);
  catalogue.GetHeaderText(command);
  command.GetSize();
  command.GetPropertyText(4);
  std::vector<TMotionCmdParValue> values;
  for (int32_t i = 0; i < command.ParameterCount(); ++i) {
    values.push_back({&command.Parameter(i), int64_t{-2} - i});
  }
  const std::string bytes = TControlPanelManager::PackParameterBytes(values, 32);
  Check(bytes.size() == 32);
  if (values.empty()) return;
  // The last value is written last: its bytes are its own when they lie inside.
  const TMotionCmdParValue& last = values.back();
  const int64_t at = int64_t{last.Definition->ByteOffset} - values.front().Definition->ByteOffset;
  const int32_t width = last.Definition->GetByteSize();
  if (at < 0 || at + width > 32) return;
  const bool is_signed = last.Definition->ParType == mpSInt32 || last.Definition->ParType == mpSInt16;
  const int64_t expected = is_signed ? last.Value : last.Value & ((int64_t{1} << (8 * width)) - 1);
  Check(TControlPanelManager::ReadTyped(last.Definition->ParType, bytes,
                                        static_cast<int32_t>(at + 1)) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto name_of = [](int32_t upid) -> std::optional<std::string> {
    if (upid % 2 == 0) return std::nullopt;
    return "<UPID>" + std::to_string(upid) + " (odd)";
  };
  TMotionCmdCatalogue catalogue;
  fuzz::Try([&] {
    catalogue.LoadFromText(std::string(reinterpret_cast<const char*>(data), size), name_of);
  });
  for (const auto& command : catalogue.Commands()) CheckCommand(catalogue, *command);
  for (int32_t i = 0; i < catalogue.GetCategoryCount(); ++i) {
    Check(!catalogue.GetCategory(i)->empty() || catalogue.CustomCommand() == nullptr);
    for (const TMotionCmd* command : *catalogue.GetCategory(i)) CheckCommand(catalogue, *command);
  }
  for (int32_t i = 0; i < catalogue.GetCmdTabCategoryCount(); ++i) {
    for (const TMotionCmd* command : *catalogue.GetCmdTabCategory(i)) {
      CheckCommand(catalogue, *command);
    }
  }
  return 0;
}
