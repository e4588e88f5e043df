#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "drive/command_table/command_table_array.h"
#include "drive/command_table/command_table_entry.h"

namespace tav {

class TMotionCmdCatalogue;

// The PC copy of one drive's command table: entries 1..N, their edits, the modified flag, the
// marks and the clipboard of copy, cut and paste. The owning service brackets every change for
// its windows and reports what this refuses. GUI thread only.
class TCommandTable {
 public:
  static constexpr int32_t kMaxEntries = 255;

  // The raw default of a parameter definition.
  using TDefaultOf = std::function<int64_t(const TMotionCmdPar& definition)>;

  explicit TCommandTable(TDefaultOf default_of);

  // The commands that entries may hold: those of the command-table categories; the Custom
  // command stands for every other pair of IDs.
  void SetCatalogue(const TMotionCmdCatalogue* catalogue);
  // Entry objects for every number 1..count (at most 255) that has none.
  void MakeEntries(int32_t count);

  int32_t GetEntryCount() const { return static_cast<int32_t>(entries_.size()); }
  // 1..N; out of range raises.
  TCommandTableEntry& Entry(int32_t number);
  const TCommandTableEntry& Entry(int32_t number) const;
  TCommandTableEntries& Entries() { return entries_; }
  const TCommandTableEntries& Entries() const { return entries_; }
  bool HasEntries() const;
  bool IsInTable(int32_t number) const { return number >= 1 && number <= GetEntryCount(); }

  // The first command-table command of both IDs, else the unknown-command definition.
  const TMotionCmd* FindMotionCmd(int32_t master_id, int32_t sub_id) const;
  const TMotionCmd* UnknownCommand() const { return unknown_command_; }
  // One value per parameter of the command, each at its default; none without a command.
  std::vector<TMotionCmdParValue> DefaultValues(const TMotionCmd* command) const;

  // Edits by category and type: the command, name, sequenced entry and the values by index.
  void SetEntry(int32_t number, const std::string& name, int32_t next_seq_cmd_id,
                const std::vector<TMotionCmdParValue>& values, const TMotionCmd* command);
  // Edits by raw IDs: the values are packed to parameter bytes and read back by the types of
  // the command of the IDs.
  void SetEntryByIDs(int32_t number, const std::string& name, int32_t next_seq_cmd_id,
                     const std::vector<TMotionCmdParValue>& values, int32_t master_id,
                     int32_t sub_id);
  void DeleteEntry(int32_t number);
  void DeleteTable();
  void CopyEntry(int32_t source, int32_t target);

  void ClearMarks();
  void MarkEntry(int32_t number) { Entry(number).Marked = true; }
  void DeleteMarked();
  void CopyMarked() { FillClipboard(false); }
  void CutMarked() { FillClipboard(true); }
  void ClearClipboard() { ClipboardFilled = false; }
  // Copies or moves the marked range to start at target; false, changing nothing, when it
  // would pass the table's end.
  bool Paste(int32_t target);

  bool Modified = false;
  bool ClipboardFilled = false;
  bool ClipboardCut = false;
  int32_t ClipboardCount = 0;

 private:
  void FillClipboard(bool cut);
  // Sets the command and the unknown command's raw IDs; true when they changed.
  bool TakeCommand(TCommandTableEntry& entry, const TMotionCmd* command, int32_t master_id,
                   int32_t sub_id);

  TDefaultOf default_of_;
  const TMotionCmdCatalogue* catalogue_ = nullptr;
  const TMotionCmd* unknown_command_ = nullptr;
  TCommandTableEntries entries_;
};

}  // namespace tav
