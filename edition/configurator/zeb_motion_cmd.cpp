/*
 * Builds motion commands from a parsed definition file and checks them while doing so, so that a
 * finished parameter has a known type, a unit and a place inside the block.
 * ReadZebCommandDefinitions checks the file's head and creates the commands, which in turn create
 * their parameters. A foreign file gives an empty list, whereas a faulty parameter raises and
 * drops the commands read so far. The units found by the lookup are kept as plain pointers, so
 * they must outlive the list.
 */
#include "edition/configurator/zeb_motion_cmd.h"

#include <algorithm>

#include "data/units/device_unit.h"
#include "edition/configurator/zeb_text.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
constexpr char kFileType[] = "Zeb Command Definition File";
constexpr int64_t kFileVersion = 0;
constexpr int32_t kFirstOffset = 2;  // the first byte after the motion-command header
constexpr int32_t kBlockEnd = 34;    // offsets of the 32-byte block end here

struct TTypeRange {
  const char* word;
  TZebMotionCmdPar::TValueType type;
  int64_t lowest;
  int64_t highest;
};

constexpr TTypeRange kTypes[] = {
    {"SINT32", TZebMotionCmdPar::vtSInt32, -2147483648LL, 2147483647LL},
    {"UINT32", TZebMotionCmdPar::vtUInt32, 0, 4294967295LL},
    {"SINT16", TZebMotionCmdPar::vtSInt16, -32768, 32767},
    {"UINT16", TZebMotionCmdPar::vtUInt16, 0, 65535},
};

std::string ParameterOf(int32_t index, const std::string& command_caption) {
  return Format("of Parameter with Index %d of Zeb Motion Command %s", index, command_caption);
}
}  // namespace

// The unit is looked up by unit_number_, so that field must stay declared before unit_ in the
// class. The type word is matched in any case, but "Position" must be spelled exactly. The type is
// settled before the offset check, which needs its width, and the unit is checked before the
// limits are converted with it.
TZebMotionCmdPar::TZebMotionCmdPar(const TSLDictionary& definition, const TZebUnitLookup& units,
                                   int32_t index, const std::string& command_caption)
    : caption_(definition.GetString("Caption")),
      unit_number_(static_cast<int32_t>(definition.GetInteger("UUID"))),
      unit_(units(unit_number_)),
      byte_offset_(static_cast<int32_t>(definition.GetInteger("ByteOffset"))),
      default_value_(definition.GetReal("DefaultValue")),
      position_(definition.Exists("Kind") && definition.GetString("Kind") == "Position") {
  const std::string word = UpperCase(definition.GetString("Type"));
  const auto* range = std::find_if(std::begin(kTypes), std::end(kTypes),
                                   [&](const TTypeRange& type) { return word == type.word; });
  if (range == std::end(kTypes)) {
    throw Exception("Invalid Data Type " + ParameterOf(index, command_caption));
  }
  value_type_ = range->type;
  lower_limit_ = range->lowest;
  upper_limit_ = range->highest;
  if (!unit_) throw Exception("Invalid Unit " + ParameterOf(index, command_caption));
  // The last byte must lie inside the block too: a 4-byte value at offset 30 ends at 34 and
  // passes, at 31 it ends at 35 and raises, while a 2-byte value may start at 32.
  if (byte_offset_ < kFirstOffset || byte_offset_ + Width() > kBlockEnd) {
    throw Exception("Invalid Byte Offset " + ParameterOf(index, command_caption));
  }
  // Limits only narrow the type's range.
  if (definition.Exists("MinValue")) {
    // The definition gives limits in SI units. A minimum that converts to -40000 leaves a SINT16
    // at -32768, and one of -100 raises the limit to -100.
    lower_limit_ = std::max(lower_limit_, unit_->ScaledToRaw(usSI, definition.GetReal("MinValue")));
  }
  if (definition.Exists("MaxValue")) {
    upper_limit_ = std::min(upper_limit_, unit_->ScaledToRaw(usSI, definition.GetReal("MaxValue")));
  }
}

std::string TZebMotionCmdPar::GetCaption() const { return ResolveZebCaption(caption_); }

TZebMotionCmd::TZebMotionCmd(const TSLDictionary& definition, const TZebUnitLookup& units)
    : caption_(definition.GetString("Caption")),
      master_id_(static_cast<int32_t>(definition.GetInteger("MotionCmdMasterID"))),
      sub_id_(static_cast<int32_t>(definition.GetInteger("MotionCmdSubID"))) {
  // A command without "Parameters" is valid and simply has none.
  if (!definition.Exists("Parameters")) return;
  const auto& parameters = As<TSLArray>(definition.GetObjWithName("Parameters"));
  for (int32_t i = 0; i < parameters.GetCount(); ++i) {
    parameters_.push_back(std::make_unique<TZebMotionCmdPar>(
        As<TSLDictionary>(parameters.GetObjAtIndex(i)), units, i, caption_));
  }
}

// Resolved at each call, so the stored caption stays as the file gives it.
std::string TZebMotionCmd::GetCaption() const { return ResolveZebCaption(caption_); }

TZebMotionCmdList ReadZebCommandDefinitions(const TSLObject* contents, const TZebUnitLookup& units) {
  TZebMotionCmdList commands;
  const auto* file = dynamic_cast<const TSLDictionary*>(contents);
  // The keys are checked before they are read, so a dictionary of another kind gives an empty
  // list.
  if (!file || !file->Exists("Type") || !file->Exists("Version") ||
      !file->Exists("ZebConfiguratorCmdArr")) {
    return commands;
  }
  if (file->GetString("Type") != kFileType || file->GetInteger("Version") != kFileVersion) {
    return commands;
  }
  const auto* list = dynamic_cast<const TSLArray*>(file->GetObjWithName("ZebConfiguratorCmdArr"));
  if (!list) return commands;
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    commands.push_back(
        std::make_unique<TZebMotionCmd>(As<TSLDictionary>(list->GetObjAtIndex(i)), units));
  }
  return commands;
}

}  // namespace tav
