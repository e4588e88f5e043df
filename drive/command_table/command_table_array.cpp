/*
 * Converts command table entries to script records and back. Write makes one record for every
 * entry, undefined ones included, so that the position in the array gives the entry number. Read
 * takes the elements one by one: it undefines the entry, lets ReadDefined fill it from a defined
 * element, and reports a failure without stopping the others. Parameters travel as 16-bit words,
 * and it is the command found for the IDs that gives those bytes their types.
 */
#include "drive/command_table/command_table_array.h"

#include <limits>

#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "script/values/sl_longint.h"

namespace tav {

namespace {

bool FitsInt32(int64_t value) {
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max();
}

// The number is the entry's, counted from 1, not the array index.
std::string EntryFailure(size_t number, const char* reason) {
  return "Entry with ID " + std::to_string(number) + " could not be imported! " + reason;
}

// Bytes 34h 12h become the word 1234h, or 4660. The casts to uint8_t keep bytes from 80h up from
// turning negative where char is signed.
TRef<TSLArray> ParameterWords(const TCommandTableEntry& entry) {
  const std::string bytes = entry.ParameterBytes();
  TRef<TSLArray> words = MakeRef<TSLArray>();
  for (int32_t j = 0; j < TCommandTableArray::kParameterWords; ++j) {
    const auto low = static_cast<uint8_t>(bytes[static_cast<size_t>(2 * j)]);
    const auto high = static_cast<uint8_t>(bytes[static_cast<size_t>(2 * j + 1)]);
    words->Add(MakeRef<TSLLongint>(low + 256 * high).Get());
  }
  return words;
}

// The parameter bytes of the words, low byte first; a word that is no integer raises.
std::string ParameterBytes(const TSLArray& words) {
  std::string bytes;
  // Words past the sixteenth are ignored. A shorter array gives fewer bytes, and
  // ReadParameterBytes counts the absent ones as 0.
  for (int32_t j = 0; j < words.GetCount() && j < TCommandTableArray::kParameterWords; ++j) {
    const int64_t word = As<TSLLongint>(words.GetObjAtIndex(j)).GetAsInteger();
    // Only the low 16 bits of a word survive, so -1 gives FFh FFh.
    bytes += static_cast<char>(word & 0xFF);
    bytes += static_cast<char>((word >> 8) & 0xFF);
  }
  return bytes;
}

// Fills the entry from a defined element; a field missing or of another type raises, an
// element the entry cannot take returns why.
const char* ReadDefined(const TSLNamedCollection& element, TCommandTableEntry& entry,
                        const TCommandTableArray::TFindCommand& find_command) {
  // Checked first, so that a record of another version fails for that reason before its other
  // fields are read.
  if (element.GetInteger("EntryVersionID") != TCommandTableEntry::kEntryVersionID) {
    return "Unknown Entry Version ID!";
  }
  // All fields are read before the entry is changed, so a missing or mistyped one raises with the
  // entry still undefined.
  const int64_t master_id = element.GetInteger("MotionCmdMasterID");
  const int64_t sub_id = element.GetInteger("MotionCmdSubID");
  const std::string name = element.GetString("Name");
  const std::string bytes = ParameterBytes(As<TSLArray>(element.GetObjWithName("MotionCmdParArray")));
  const int64_t next = element.GetInteger("NextSeqCmdID");
  // An ID outside 32 bits is rejected rather than cut down, since the narrowed number could match
  // a different command.
  const TMotionCmd* command = FitsInt32(master_id) && FitsInt32(sub_id)
                                  ? find_command(static_cast<int32_t>(master_id),
                                                 static_cast<int32_t>(sub_id))
                                  : nullptr;
  if (!command) return "Unknown Motion Command!";
  entry.EntryDefined = true;
  entry.Name = name;
  entry.MotionCmd = command;
  // HasUnknownCommand looks at MotionCmd, so the command must be set before this. Raw IDs are kept
  // only for the unknown command, which has none of its own.
  const bool unknown = entry.HasUnknownCommand();
  entry.RawMasterID = unknown ? static_cast<int32_t>(master_id) : 0;
  entry.RawSubID = unknown ? static_cast<int32_t>(sub_id) : 0;
  entry.ParValues.clear();
  for (int32_t i = 0; i < command->ParameterCount(); ++i) {
    // ReadParameterBytes only fills values that exist, so the list with its definitions has to be
    // built first; the zeros are placeholders.
    entry.ParValues.push_back({&command->Parameter(i), 0});
  }
  entry.ReadParameterBytes(bytes);
  entry.NextSeqCmdID = FitsInt32(next) ? static_cast<int32_t>(next) : -1;
  return nullptr;
}

}  // namespace

TRef<TSLDictionary> TCommandTableArray::MakeEntryTemplate() {
  TRef<TSLDictionary> entry_template = MakeRef<TSLDictionary>();
  entry_template->SetBoolean("EntryDefined", false);
  entry_template->SetInteger("EntryVersionID", -1);
  entry_template->SetString("Name", "");
  entry_template->SetInteger("MotionCmdMasterID", -1);
  entry_template->SetInteger("MotionCmdSubID", -1);
  entry_template->SetObjWithName("MotionCmdParArray", nullptr);
  entry_template->SetInteger("NextSeqCmdID", -1);
  return entry_template;
}

void TCommandTableArray::Write(const TCommandTableEntries& entries, TSLDictionary& entry_template,
                               TSLDictionary& data) {
  TRef<TSLArray> records = MakeRef<TSLArray>();
  for (const auto& entry : entries) {
    TRef<TSLRecord> record = MakeRef<TSLRecord>(&entry_template);
    record->SetBoolean("EntryDefined", entry->EntryDefined);
    record->SetInteger("EntryVersionID", TCommandTableEntry::kEntryVersionID);
    // An undefined entry sets just the flag and the version; its other fields stay as the new
    // record has them.
    if (entry->EntryDefined) {
      record->SetString("Name", entry->Name);
      record->SetInteger("MotionCmdMasterID", entry->MasterID());
      record->SetInteger("MotionCmdSubID", entry->SubID());
      record->SetObjWithName("MotionCmdParArray", ParameterWords(*entry).Get());
      record->SetInteger("NextSeqCmdID", entry->NextSeqCmdID);
    }
    records->Add(record.Get());
  }
  data.SetObjWithName(kArrayKey, records.Get());
}

void TCommandTableArray::Read(const TSLDictionary& data, TCommandTableEntries& entries,
                              const TFindCommand& find_command, const TReport& report) {
  if (!data.NameExists(kArrayKey)) return;
  const TSLArray& elements = As<TSLArray>(data.GetObjWithName(kArrayKey));
  for (int32_t i = 0; i < elements.GetCount() && static_cast<size_t>(i) < entries.size(); ++i) {
    TCommandTableEntry& entry = *entries[static_cast<size_t>(i)];
    // Done before the element is looked at, so an element marked as undefined clears what the
    // entry held before.
    entry.Undefine();
    const char* failure = nullptr;
    // The try block covers a single element, so one bad element does not keep the later ones from
    // being read.
    try {
      const auto& element = As<TSLNamedCollection>(elements.GetObjAtIndex(i));
      if (!element.GetBoolean("EntryDefined")) continue;
      failure = ReadDefined(element, entry, find_command);
    } catch (const Exception&) {
      // Not of the template's fields and types: as foreign as another version.
      failure = "Unknown Entry Version ID!";
    }
    if (failure) {
      // Clears whatever ReadDefined had already set when it failed.
      entry.Undefine();
      report(EntryFailure(static_cast<size_t>(i) + 1, failure));
    }
  }
}

}  // namespace tav
