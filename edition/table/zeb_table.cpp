/*
 * Keeps the table in memory and converts it between its two outside forms: a dictionary with
 * "Info" and "Data", and the drive's header image. CreateOpen and LoadFromImage both gather and
 * check their input in locals and assign the members at the end, so input they refuse leaves the
 * old table in place. The header image carries no commands: LoadFromImage fills the list with
 * placeholders, which SetCommand can then replace one by one. The length of the list changes only
 * in those two loaders, which set CmdCount alongside it.
 */
#include "edition/table/zeb_table.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "edition/table/zeb_bytes.h"
#include "edition/table/zeb_table_entry.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"

namespace tav {

namespace {
constexpr int kServiceImage = 0;
constexpr int kTableImage = 29;
constexpr int kModifiedTableImage = 19;
constexpr int32_t kNewTableVoltage = 7200;
constexpr uint16_t kHeaderFormat = 2;
constexpr char kLoadImage[] = "TZebTable.LoadFromImage";
constexpr char kCreateOpen[] = "TZebTable.CreateOpen";

// The settings in the payload's order.
struct TSetting {
  const char* key;
  int32_t TZebTable::*field;
};
// SaveData and CreateOpen both walk this list, so a row added here is written from then on and
// also required on reading: stored payloads without its key are refused.
constexpr TSetting kSettings[] = {
    {"Voltage", &TZebTable::Voltage}, {"Payload", &TZebTable::Payload},
    {"Orientation", &TZebTable::Orientation}, {"ExtForce", &TZebTable::ExtForce},
    {"PGain", &TZebTable::PGain}, {"DGain", &TZebTable::DGain},
    {"IGain", &TZebTable::IGain}};

[[noreturn]] void RaiseInvalid(const std::string& key) {
  throw Exception(std::string(kCreateOpen) + ": invalid table data (" + key + ")");
}

// The presence test comes first because the type test fetches the object by name; callers check
// the range of the 64-bit result themselves.
int64_t IntegerOf(const TSLDictionary& payload, const char* key) {
  if (!payload.Exists(key) || !Is<TSLLongint>(payload.GetObjWithName(key))) RaiseInvalid(key);
  return payload.GetInteger(key);
}
}  // namespace

TZebTable::TZebTable(TModelManager& model, int image_index, int modified_image_index)
    : TRuvDataObject(model, image_index, modified_image_index, kVersion) {
  SetName("Untitled");
  SetModified(false);
  ClearChanged();
}

TZebTable::TZebTable(TModelManager& model) : TZebTable(model, kServiceImage, kServiceImage) {}

TZebTable* TZebTable::CreateNew(TModelManager& model) {
  auto* table = new TZebTable(model, kTableImage, kModifiedTableImage);
  table->Voltage = kNewTableVoltage;
  return table;
}

TZebTable::~TZebTable() = default;

// Writes no "Name". A caller that wants CreateOpen to restore the object's name must add it to the
// header; without it CreateOpen leaves the name alone.
void TZebTable::SaveInfo(TSLDictionary& header) const {
  header.SetString("Type", kTypeName);
  header.SetInteger("Version", kVersion);
}

void TZebTable::SaveData(TSLDictionary& data) const {
  data.SetString("ZebTableName", TableName);
  // The length of the list, not the CmdCount member, so the stored count fits the stored array.
  data.SetInteger("CmdCount", GetCommandCount());
  for (const TSetting& setting : kSettings) data.SetInteger(setting.key, this->*setting.field);
  auto commands = MakeRef<TSLArray>();
  // Copies keep a saved form unchanged when SetCommandInteger or SetCommandString later edits the
  // table's records.
  for (const TRef<TSLRecord>& command : commands_) commands->Add(command->Copy().Get());
  data.ReplaceObject("CmdArray", commands.Get());
}

TRef<TSLDictionary> TZebTable::SaveToDictionary() const {
  auto header = MakeRef<TSLDictionary>();
  SaveInfo(*header);
  auto payload = MakeRef<TSLDictionary>();
  SaveData(*payload);
  auto form = MakeRef<TSLDictionary>();
  form->ReplaceObject("Info", header.Get());
  form->ReplaceObject("Data", payload.Get());
  return form;
}

void TZebTable::CreateOpen(const TSLDictionary& header, const TSLDictionary& payload) {
  const bool known = header.Exists("Type") && Is<TSLString>(header.GetObjWithName("Type")) &&
                     header.GetString("Type") == kTypeName && header.Exists("Version") &&
                     Is<TSLLongint>(header.GetObjWithName("Version")) &&
                     header.GetInteger("Version") == kVersion;
  if (!known) throw Exception(std::string(kCreateOpen) + ": unknown type or version!");
  // Everything is checked before the table changes.
  if (!payload.Exists("CmdArray") || !Is<TSLArray>(payload.GetObjWithName("CmdArray"))) {
    RaiseInvalid("CmdArray");
  }
  const auto& stored = As<TSLArray>(payload.GetObjWithName("CmdArray"));
  const int64_t count = IntegerOf(payload, "CmdCount");
  // The array may be longer than the count: of five records, CmdCount 3 takes the first three,
  // while CmdCount 6 is refused.
  if (count < 0 || count > kMaxCommands || count > stored.GetCount()) RaiseInvalid("CmdCount");
  if (!payload.Exists("ZebTableName") || !Is<TSLString>(payload.GetObjWithName("ZebTableName"))) {
    RaiseInvalid("ZebTableName");
  }
  std::vector<int64_t> settings;
  for (const TSetting& setting : kSettings) {
    const int64_t value = IntegerOf(payload, setting.key);
    // Tested in 64 bits, so the later cast to int32_t cannot change a value: 2147483648 raises
    // here.
    if (value < INT32_MIN || value > INT32_MAX) RaiseInvalid(setting.key);
    settings.push_back(value);
  }
  std::vector<TRef<TSLRecord>> commands;
  for (int32_t i = 0; i < count; ++i) {
    TSLObject* command = stored.GetObjAtIndex(i);
    if (!Is<TSLRecord>(command)) RaiseInvalid("CmdArray");
    // Refers to the payload's own record, not a copy, so payload and table share it afterwards.
    commands.emplace_back(&As<TSLRecord>(command));
  }
  if (header.Exists("Name") && Is<TSLString>(header.GetObjWithName("Name"))) {
    SetName(header.GetString("Name"));
  }
  TableName = payload.GetString("ZebTableName");
  CmdCount = static_cast<int32_t>(count);
  for (size_t i = 0; i < settings.size(); ++i) {
    this->*kSettings[i].field = static_cast<int32_t>(settings[i]);
  }
  commands_ = std::move(commands);
}

void TZebTable::LoadFromImage(const std::string& image) {
  size_t at = 0;
  ReadIntLE(image, at, 2, kLoadImage);  // the format word means nothing here
  const auto version = static_cast<int32_t>(ReadIntLE(image, at, 2, kLoadImage));
  std::string name = ReadZString(image, at, 16, kLoadImage);
  const auto count = static_cast<int32_t>(ReadIntLE(image, at, 2, kLoadImage));
  if (count > kMaxCommands) throw Exception(std::string(kLoadImage) + ": too many commands");
  const auto voltage = static_cast<int32_t>(ReadIntLE(image, at, 2, kLoadImage));
  const auto payload = static_cast<int32_t>(ReadIntLE(image, at, 4, kLoadImage));
  // The one two-byte field taken as signed: FFA6h arrives as 65446 and the int16_t cast makes it
  // -90.
  const auto orientation = static_cast<int16_t>(ReadIntLE(image, at, 2, kLoadImage));
  const auto ext_force = static_cast<int32_t>(ReadIntLE(image, at, 4, kLoadImage));
  const auto p_gain = static_cast<int32_t>(ReadIntLE(image, at, 2, kLoadImage));
  const auto d_gain = static_cast<int32_t>(ReadIntLE(image, at, 2, kLoadImage));
  const auto i_gain = static_cast<int32_t>(ReadIntLE(image, at, 2, kLoadImage));
  std::vector<TRef<TSLRecord>> commands;
  for (int32_t i = 0; i < count; ++i) {
    // NewZebCommand may raise, so the list is built before any member changes.
    TRef<TSLRecord> placeholder = NewZebCommand("NOP");
    if (placeholder->Exists("Caption")) placeholder->SetString("Caption", "Cmd" + std::to_string(i));
    commands.push_back(std::move(placeholder));
  }
  image_version_ = version;
  TableName = std::move(name);
  CmdCount = count;
  Voltage = voltage;
  Payload = payload;
  Orientation = orientation;
  ExtForce = ext_force;
  PGain = p_gain;
  DGain = d_gain;
  IGain = i_gain;
  commands_ = std::move(commands);
}

// Gives one sub-command byte and 40 header bytes (2+2+16+2+2+4+2+4+2+2+2), in the order
// LoadFromImage reads them. The version word goes back as last read, or as 1 if no image was
// loaded. The name takes 15 bytes and a fixed zero, so a longer name loses its tail but stays
// terminated.
std::string TZebTable::SaveToImage() const {
  const auto u16 = [](int32_t value) { return IntToBytes2LE(static_cast<uint32_t>(value)); };
  const auto u32 = [](int32_t value) { return IntToBytes4LE(static_cast<uint32_t>(value)); };
  return std::string(1, '\x11') + u16(kHeaderFormat) + u16(image_version_) +
         ZeroPadded(TableName, 15) + '\0' + u16(CmdCount) + u16(Voltage) + u32(Payload) +
         u16(Orientation) + u32(ExtForce) + u16(PGain) + u16(DGain) + u16(IGain);
}

TSLRecord& TZebTable::GetCommand(int32_t index) const {
  if (index < 0 || index >= GetCommandCount()) {
    throw Exception("TZebTable.GetCommand: index " + std::to_string(index) + " out of bounds");
  }
  return *commands_[static_cast<size_t>(index)];
}

// GetCommand is called for its bounds check alone. The record must not be null, since GetCommand
// dereferences the slot later.
void TZebTable::SetCommand(int32_t index, TRef<TSLRecord> record) {
  GetCommand(index);
  commands_[static_cast<size_t>(index)] = std::move(record);
}

// A bad index raises, but a missing key is silently skipped, so callers can set a value without
// first testing the command's type.
void TZebTable::SetCommandInteger(int32_t index, const std::string& key, int64_t value) {
  TSLRecord& command = GetCommand(index);
  if (command.Exists(key)) command.SetInteger(key, value);
}

void TZebTable::SetCommandString(int32_t index, const std::string& key, const std::string& text) {
  TSLRecord& command = GetCommand(index);
  if (command.Exists(key)) command.SetString(key, text);
}

int64_t TZebTable::GetMaxValue() const {
  int64_t largest = 0;
  for (int32_t i = 0; i < GetCommandCount(); ++i) {
    const TSLRecord& command = GetCommand(i);
    if (!command.Exists("Value")) continue;
    const int64_t value = command.GetInteger("Value");
    // INT64_MIN has no positive counterpart that llabs could return, so it counts as INT64_MAX.
    // Values of -500 and 300 give 500.
    largest = std::max<int64_t>(largest, value == INT64_MIN ? INT64_MAX : std::llabs(value));
  }
  return largest;
}

}  // namespace tav
