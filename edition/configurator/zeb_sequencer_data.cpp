/*
 * Converts the drive's sequence between parameter values, an array of slots and one line of text.
 * Load fills slots_ from the bound parameter service and GetText writes them out. ParseText goes
 * the other way but puts its result in pending_, so slots_ changes only through Load or SetSlots.
 * Text and slots share one alternation, a pause before each command, and a pause of 0 is left out
 * of the text.
 */
#include "edition/configurator/zeb_sequencer_data.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/language/language_text.h"
#include "edition/configurator/zeb_text.h"
#include "runtime/message_dlg_handler.h"

namespace tav {

namespace {
constexpr int64_t kLongestPause = 65535;

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A decimal integer filling the whole text.
bool ReadInteger(std::string_view text, int64_t& value) {
  if (text.empty()) return false;
  // from_chars takes a minus sign but neither a plus sign nor a leading blank, so "P 100" is
  // refused; "12a" stops before the end of the text and fails too.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

bool StartsWithPause(std::string_view item) {
  return !item.empty() && (item[0] == 'p' || item[0] == 'P');
}

void ShowError(const char* key, std::string_view item, bool with_item) {
  std::string text = ZebText(key);
  if (with_item) {
    try {
      text = FormattedInfoSysText(key, {std::string(item)});
    } catch (const std::exception&) {
      // a text that takes no argument shows as it is
    }
  }
  AskMessageDlg(text, mtError, mbOK);
}
}  // namespace

void TZebSequencerData::Load() {
  for (int32_t i = 0; i < kSlotCount; ++i) {
    const TParameter* parameter = parameters_ ? parameters_->GetParameter(kFirstParameter + i)
                                              : nullptr;
    slots_[i] = parameter && parameter->IsValid() ? parameter->GetRawValue() : 0;
  }
}

std::string TZebSequencerData::GetText() const {
  std::string text;
  auto add = [&](const std::string& item) { text += (text.empty() ? "" : ", ") + item; };
  for (int32_t i = 0; i < kSlotCount; ++i) {
    if (i % 2 == 1) {
      // Slots 100, 3, 0, 4, 50, 0 give "P100, 3, 4, P50": the pause of 0 is skipped, and the
      // closing pause is already in the text when the command 0 ends the loop.
      if (slots_[i] == 0) break;
      add(std::to_string(slots_[i]));
    } else if (slots_[i] != 0) {
      add("P" + std::to_string(slots_[i]));
    }
  }
  return text;
}

bool TZebSequencerData::ParseText(const std::string& text, int32_t highest_command) {
  TSlots pending{};
  std::string_view rest = text;
  bool failed = false;
  // The next item and whether a comma ends it.
  auto next_item = [&](bool& comma) {
    const size_t end = rest.find(',');
    comma = end != std::string_view::npos;
    return Trimmed(rest.substr(0, end));
  };
  auto consume = [&] {
    const size_t end = rest.find(',');
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  };
  for (int32_t slot = 0; slot < kSlotCount; ++slot) {
    bool comma = false;
    const std::string_view item = next_item(comma);
    // An item that is no pause stays unconsumed here, and the odd slot after it reads it: "3"
    // leaves slot 0 at 0 and goes to slot 1.
    if (slot % 2 == 0) {
      if (StartsWithPause(item)) {
        int64_t pause = 0;
        if (!ReadInteger(item.substr(1), pause) || pause < 0 || pause > kLongestPause) {
          ShowError("ErrorSequencePause", item, true);
          return false;
        }
        pending[slot] = pause;
        consume();
      }
      // Slot 32 is the last and can take only a pause, so text still left after it has no slot.
      if (slot == kSlotCount - 1 && !Trimmed(rest).empty()) {
        ShowError("ErrorSequenceTooLong", item, false);
        failed = true;
      }
      continue;
    }
    if (item.empty()) {
      // Without a comma the text is used up and the sequence ends, so "3," is accepted while
      // "3,,4" is an error.
      if (!comma) break;
      ShowError("ErrorSequenceCmdNumber", item, true);
      return false;
    }
    if (StartsWithPause(item)) {
      ShowError("ErrorTwoPauseWithoutCmd", item, false);
      return false;
    }
    int64_t command = 0;
    if (!ReadInteger(item, command) || command < 1 || command > highest_command) {
      ShowError("ErrorSequenceCmdNumber", item, true);
      return false;
    }
    pending[slot] = command;
    consume();
  }
  if (failed) return false;
  pending_ = pending;
  return true;
}

}  // namespace tav
