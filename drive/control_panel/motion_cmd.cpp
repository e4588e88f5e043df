/*
 * Turns one semicolon-separated line of the list into a motion command and reports that command's
 * texts and size. The line is cut into raw fields once; commas and UPID names are put in only when
 * a field is read. Parsing takes the IDs, the name and the parameter groups in sequence, so the
 * order of the reads is the column order, while descriptions are fetched by absolute column.
 */
#include "drive/control_panel/motion_cmd.h"

#include "data/parameters/upid_markers.h"
#include "drive/control_panel/motion_value_reader.h"
#include "device/properties/string_property.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"

namespace tav {

namespace {

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// An unknown or empty word ends up as UINT32 without an error.
int32_t ParTypeOf(const std::string& word) {
  if (SameText(word, "SINT16")) return mpSInt16;
  if (SameText(word, "UINT16")) return mpUInt16;
  if (SameText(word, "SINT32")) return mpSInt32;
  return mpUInt32;
}

int32_t DisplayModeOf(const std::string& word) {
  if (SameText(word, "HEX")) return mdHex;
  if (SameText(word, "DEC")) return mdDec;
  return mdScaled;
}

void SetKind(TMotionCmdPar& parameter, const std::string& kind) {
  static const std::string kScalePrefix = "UPIDScale:Par";
  parameter.IsRamWriteUPID = SameText(kind, "RAMWRITEUPID");
  parameter.IsRamReadUPID = SameText(kind, "RAMREADUPID");
  // Both RAM kinds also set IsUPID, so testing that flag alone covers the three UPID kinds.
  parameter.IsUPID =
      SameText(kind, "UPID") || parameter.IsRamWriteUPID || parameter.IsRamReadUPID;
  parameter.IsEntryID = SameText(kind, "ENTRYID");
  if (StartsWith(kind, kScalePrefix)) {
    parameter.HasUPIDScale = true;
    // What follows the prefix must be a number: "UPIDScale:Par2" gives index 2.
    parameter.ScaleParIndex = StrToInt(kind.substr(kScalePrefix.size()));
  }
}

}  // namespace

// Keeps only a reference to name_of, which must therefore outlive this object.
TMotionCmdFields::TMotionCmdFields(const std::string& line, const TUpidNamer& name_of)
    : name_of_(name_of) {
  size_t from = 0;
  for (size_t at; (at = line.find(';', from)) != std::string::npos; from = at + 1) {
    raw_.push_back(line.substr(from, at - from));
  }
  // The text after the last semicolon is a field even when empty: "a;b;" gives three fields.
  raw_.push_back(line.substr(from));
}

std::string TMotionCmdFields::Next() {
  const std::string field = At(static_cast<int32_t>(next_));
  // Advances past the end too, where At returns empty text, so a short line reads as trailing
  // empty fields.
  ++next_;
  return field;
}

void TMotionCmdFields::Skip(int32_t count) {
  for (int32_t i = 0; i < count; ++i) Next();
}

std::string TMotionCmdFields::At(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= raw_.size()) return "";
  return Resolved(raw_[static_cast<size_t>(index)]);
}

std::string TMotionCmdFields::Resolved(const std::string& raw) const {
  std::string field;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\\' && i + 1 < raw.size() && raw[i + 1] == 'c') {
      field += ',';
      ++i;
    } else {
      field += raw[i];
    }
  }
  // Markers are replaced after splitting and unescaping, so a semicolon in an inserted name starts
  // no new field.
  return ReplaceUPIDMarkers(field, name_of_);
}

TMotionCmd::TMotionCmd() {
  properties_.Title = "Motion Command";
  int32_t index = 0;
  // The numbers 1 to 4 handed out here must match the cases of GetPropertyText.
  for (const char* name : {"Name", "Master ID", "Sub ID", "Parameters"}) {
    properties_.AddProperty<TStringProperty>(name).SetAccessors(
        ++index, nullptr, [](TPropertyObject& object, int32_t reader) {
          return static_cast<TMotionCmd&>(object).GetPropertyText(reader);
        });
  }
}

void TMotionCmd::Parse(const std::string& line, const std::vector<TDescriptionLanguage>& languages,
                       const TUpidNamer& name_of, int32_t category_count) {
  TMotionCmdFields fields(line, name_of);
  // With 3 categories this skips fields 0 to 4; the IDs are then fields 6 and 7, the name is field
  // 8 and the first parameter group starts at field 9.
  fields.Skip(category_count + 2);
  NoSequence = SameText(fields.Next(), "X");
  MasterID = StrToInt(fields.Next());
  SubID = StrToInt(fields.Next());
  Name = fields.Next();
  // A group takes eight fields. The count is tested first, so no group is read beyond
  // kMaxParameters.
  while (ParameterCount() < kMaxParameters && ParseParameter(fields)) {
  }
  for (const TDescriptionLanguage& language : languages) {
    // Reads by column of the whole line, so it does not matter at which group the loop above
    // stopped.
    properties_.AddInfoText(language.Language, fields.At(language.Column));
  }
}

bool TMotionCmd::ParseParameter(TMotionCmdFields& fields) {
  auto parameter = std::make_unique<TMotionCmdPar>();
  parameter->Name = TMotionValueReader::WithoutLeadingBlanks(fields.Next());
  if (parameter->Name.empty()) return false;
  parameter->AltName = fields.Next();
  parameter->UnitUPID = StrToInt(fields.Next());
  parameter->ByteOffset = StrToInt(fields.Next());
  parameter->ParType = ParTypeOf(fields.Next());
  parameter->DefaultText = fields.Next();
  parameter->DisplayMode = DisplayModeOf(fields.Next());
  SetKind(*parameter, fields.Next());
  AddParameter(std::move(parameter));
  return true;
}

void TMotionCmd::AddParameter(std::unique_ptr<TMotionCmdPar> parameter) {
  parameters_.push_back(std::move(parameter));
}

std::string TMotionCmd::GetParameterNames() const {
  if (parameters_.empty()) return "---";
  std::string names;
  for (const auto& parameter : parameters_) {
    if (!names.empty()) names += ", ";
    names += parameter->Name;
  }
  return names;
}

std::string TMotionCmd::GetPropertyText(int32_t index) const {
  switch (index) {
    case 1:
      return Name;
    case 2:
      return Format("%.2Xh", static_cast<uint32_t>(MasterID));
    case 3:
      return Format("%Xh", static_cast<uint32_t>(SubID));
    case 4:
      return GetParameterNames();
    default:
      return "";
  }
}

int32_t TMotionCmd::GetSize() const {
  if (parameters_.empty()) return 2;
  const TMotionCmdPar& last = *parameters_.back();
  // Relies on the parameter added last also lying last: offset 30 with 4 bytes gives 34.
  return last.ByteOffset + last.GetByteSize();
}

}  // namespace tav
