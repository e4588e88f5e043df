/*
 * Edits a drive's command table in memory and tracks whether it was modified. Entries are
 * addressed by numbers from 1, which Entry turns into indexes. SetEntry and SetEntryByIDs both go
 * through TakeCommand first, which gives the entry a value list that fits its command. The
 * clipboard holds no content: Paste works on the marks and the marked entries as it finds them,
 * and edits and deletions reset ClipboardFilled.
 */
#include "drive/command_table/command_table.h"

#include <algorithm>
#include <utility>

#include "drive/control_panel/control_panel_manager.h"
#include "drive/control_panel/motion_cmd_catalogue.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TCommandTable::TCommandTable(TDefaultOf default_of) : default_of_(std::move(default_of)) {}

// Entries keep plain pointers to the catalogue's commands and parameter definitions, so these must
// outlive the entries. Entries already filled are not touched here.
void TCommandTable::SetCatalogue(const TMotionCmdCatalogue* catalogue) {
  catalogue_ = catalogue;
  unknown_command_ = catalogue ? catalogue->CustomCommand() : nullptr;
}

// Only grows the table: with 10 entries, a count of 5 adds nothing and a count of 300 stops at
// 255. Entries are held by pointer, so references from Entry stay valid while the vector grows.
void TCommandTable::MakeEntries(int32_t count) {
  while (GetEntryCount() < std::min(count, kMaxEntries)) {
    entries_.push_back(std::make_unique<TCommandTableEntry>());
  }
}

TCommandTableEntry& TCommandTable::Entry(int32_t number) {
  return const_cast<TCommandTableEntry&>(std::as_const(*this).Entry(number));
}

const TCommandTableEntry& TCommandTable::Entry(int32_t number) const {
  if (!IsInTable(number)) throw Exception(Format("Command table entry %d does not exist", number));
  return *entries_[static_cast<size_t>(number - 1)];
}

bool TCommandTable::HasEntries() const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [](const auto& entry) { return entry->EntryDefined; });
}

const TMotionCmd* TCommandTable::FindMotionCmd(int32_t master_id, int32_t sub_id) const {
  if (!catalogue_) return nullptr;
  for (int32_t c = 0; c < catalogue_->GetCmdTabCategoryCount(); ++c) {
    for (const TMotionCmd* command : *catalogue_->GetCmdTabCategory(c)) {
      if (command->MasterID == master_id && command->SubID == sub_id) return command;
    }
  }
  return unknown_command_;
}

std::vector<TMotionCmdParValue> TCommandTable::DefaultValues(const TMotionCmd* command) const {
  std::vector<TMotionCmdParValue> values;
  if (!command) return values;
  for (int32_t i = 0; i < command->ParameterCount(); ++i) {
    values.push_back({&command->Parameter(i), default_of_(command->Parameter(i))});
  }
  return values;
}

// An unchanged command keeps its current values. A deleted entry gets fresh defaults, because
// DeleteEntry leaves its old value list behind.
bool TCommandTable::TakeCommand(TCommandTableEntry& entry, const TMotionCmd* command,
                                int32_t master_id, int32_t sub_id) {
  bool changed = !entry.EntryDefined || entry.MotionCmd != command;
  if (entry.MotionCmd != command || !entry.EntryDefined) {
    entry.MotionCmd = command;
    entry.ParValues = DefaultValues(command);
  }
  entry.EntryDefined = true;
  if (command && command == unknown_command_) {
    // The Custom command is one object for many ID pairs, so an equal pointer does not prove an
    // equal command and the raw IDs must be compared too.
    changed = changed || entry.RawMasterID != master_id || entry.RawSubID != sub_id;
    entry.RawMasterID = master_id;
    entry.RawSubID = sub_id;
  } else {
    entry.RawMasterID = 0;
    entry.RawSubID = 0;
  }
  return changed;
}

void TCommandTable::SetEntry(int32_t number, const std::string& name, int32_t next_seq_cmd_id,
                             const std::vector<TMotionCmdParValue>& values,
                             const TMotionCmd* command) {
  TCommandTableEntry& entry = Entry(number);
  bool changed = entry.Name != name || entry.NextSeqCmdID != next_seq_cmd_id;
  // TakeCommand stands left of the || so that it runs even when the name already differs.
  changed = TakeCommand(entry, command, 0, 0) || changed;
  entry.Name = name;
  entry.NextSeqCmdID = next_seq_cmd_id;
  // Surplus values are ignored, and parameters without a given value keep theirs.
  for (size_t i = 0; i < values.size() && i < entry.ParValues.size(); ++i) {
    changed = changed || entry.ParValues[i].Value != values[i].Value;
    entry.ParValues[i].Value = values[i].Value;
  }
  Modified = Modified || changed;
  ClipboardFilled = false;
}

void TCommandTable::SetEntryByIDs(int32_t number, const std::string& name,
                                  int32_t next_seq_cmd_id,
                                  const std::vector<TMotionCmdParValue>& values,
                                  int32_t master_id, int32_t sub_id) {
  TCommandTableEntry& entry = Entry(number);
  bool changed = entry.Name != name || entry.NextSeqCmdID != next_seq_cmd_id;
  changed = TakeCommand(entry, FindMotionCmd(master_id, sub_id), master_id, sub_id) || changed;
  entry.Name = name;
  entry.NextSeqCmdID = next_seq_cmd_id;
  // Taken after TakeCommand, so that old and new lists have the same length and compare by index.
  const std::vector<TMotionCmdParValue> old = entry.ParValues;
  entry.ReadParameterBytes(TControlPanelManager::PackParameterBytesAt(
      values, TCommandTableEntry::kParameterOrigin, TCommandTableEntry::kParameterBytes));
  for (size_t i = 0; i < old.size(); ++i) {
    changed = changed || old[i].Value != entry.ParValues[i].Value;
  }
  Modified = Modified || changed;
  ClipboardFilled = false;
}

void TCommandTable::DeleteEntry(int32_t number) {
  TCommandTableEntry& entry = Entry(number);
  ClipboardFilled = false;
  if (!entry.EntryDefined) return;
  // Marked is left alone: a cut in Paste still needs it to recognise links to entries it has
  // already moved.
  entry.EntryDefined = false;
  entry.Name.clear();
  entry.MotionCmd = nullptr;
  entry.NextSeqCmdID = -1;
  Modified = true;
}

void TCommandTable::DeleteTable() {
  for (int32_t number = 1; number <= GetEntryCount(); ++number) DeleteEntry(number);
}

// Source and target must differ, since the target's values are reset to defaults before the
// source's are read. The target's mark stays as it is, and Modified is left to the caller.
void TCommandTable::CopyEntry(int32_t source, int32_t target) {
  const TCommandTableEntry& from = Entry(source);
  TCommandTableEntry& to = Entry(target);
  to.Name = from.Name;
  to.MotionCmd = from.MotionCmd;
  to.ParValues = DefaultValues(from.MotionCmd);
  for (size_t i = 0; i < to.ParValues.size() && i < from.ParValues.size(); ++i) {
    to.ParValues[i].Value = from.ParValues[i].Value;
  }
  to.RawMasterID = from.RawMasterID;
  to.RawSubID = from.RawSubID;
  to.NextSeqCmdID = from.NextSeqCmdID;
  to.EntryDefined = from.EntryDefined;
}

void TCommandTable::ClearMarks() {
  ClipboardFilled = false;
  for (auto& entry : entries_) entry->Marked = false;
}

void TCommandTable::DeleteMarked() {
  for (int32_t number = 1; number <= GetEntryCount(); ++number) {
    if (Entry(number).Marked) DeleteEntry(number);
  }
}

void TCommandTable::FillClipboard(bool cut) {
  ClipboardFilled = true;
  ClipboardCut = cut;
  ClipboardCount = static_cast<int32_t>(std::count_if(
      entries_.begin(), entries_.end(), [](const auto& entry) { return entry->Marked; }));
}

bool TCommandTable::Paste(int32_t target) {
  int32_t first = 0;
  int32_t last = 0;
  for (int32_t number = 1; number <= GetEntryCount(); ++number) {
    if (!Entry(number).Marked) continue;
    if (first == 0) first = number;
    last = number;
  }
  // With entries 3 to 5 marked and target 10 the offset is 7, so the range lands on 10 to 12.
  // Unmarked entries inside the range are skipped, and their targets keep their content.
  const int32_t offset = target - first;
  if (first == 0 || offset == 0) return true;
  if (last + offset > GetEntryCount() || first + offset < 1) return false;
  const auto move = [&](int32_t k) {
    if (!Entry(k).Marked) return;
    CopyEntry(k, k + offset);
    const int32_t next = Entry(k).NextSeqCmdID;
    // A link between two marked entries follows the move: if 3 ran 4, then 10 runs 11. A link to
    // an unmarked entry keeps its number.
    if (IsInTable(next) && Entry(next).Marked) Entry(k + offset).NextSeqCmdID = next + offset;
    if (ClipboardCut) DeleteEntry(k);
  };
  // Source and target ranges may overlap. Moving up starts at the last entry and moving down at
  // the first, so each source is copied before another entry lands on it.
  if (offset > 0) {
    for (int32_t k = last; k >= first; --k) move(k);
  } else {
    for (int32_t k = first; k <= last; ++k) move(k);
  }
  Modified = true;
  ClipboardFilled = false;
  return true;
}

}  // namespace tav
