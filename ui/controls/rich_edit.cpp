/*
 * Keeps a list of font runs per line in step with the memo's lines, and maps positions in the
 * whole text to lines and columns. Changes arrive in LinesChanged when Lines() already holds the
 * new text while the runs still give the old lengths; it updates the runs, text_length_, anchor_
 * and caret_ before the base class hears of the change. text_length_ counts two characters for
 * each line's end, the last line's too.
 */
#include "ui/controls/rich_edit.h"

namespace tav {

namespace {

// Adds a run that has characters, joining it to the one before when the fonts agree.
void AppendRun(std::vector<TTextRun>& runs, const TTextRun& run) {
  // SetAttributes and LinesChanged pass zero or negative lengths for parts that do not exist, so
  // these must be dropped here.
  if (run.Length <= 0) return;
  if (!runs.empty() && runs.back().Font == run.Font) {
    runs.back().Length += run.Length;
  } else {
    runs.push_back(run);
  }
}

// An empty line keeps one run for its font.
void KeepFont(std::vector<TTextRun>& runs, const TFont& font) {
  if (runs.empty()) runs.push_back({0, font});
}

}  // namespace

TRichEdit::TRichEdit(TComponent* owner) : TMemo(owner, ckRichEdit) {}

int TRichEdit::LengthOf(const std::vector<TTextRun>& runs) {
  int length = 0;
  for (const TTextRun& run : runs) length += run.Length;
  return length;
}

int TRichEdit::LineStart(int line) const {
  if (line >= static_cast<int>(runs_.size())) return text_length_;
  int start = 0;
  for (int i = 0; i < line; ++i) start += LineLength(i) + 2;
  return start;
}

int TRichEdit::LineOf(int position) const {
  int start = 0;
  for (int line = 0; line < static_cast<int>(runs_.size()); ++line) {
    start += LineLength(line) + 2;
    if (position < start) return line;
  }
  return std::max(static_cast<int>(runs_.size()) - 1, 0);
}

int TRichEdit::ColumnOf(int position) const {
  if (runs_.empty()) return 0;
  const int line = LineOf(position);
  return std::clamp(position - LineStart(line), 0, LineLength(line));
}

TFont TRichEdit::Attributes(int position) const {
  if (runs_.empty()) return SelAttributes;
  const std::vector<TTextRun>& runs = runs_[LineOf(position)];
  const int column = ColumnOf(position);
  int end = 0;
  for (const TTextRun& run : runs) {
    end += run.Length;
    if (column < end) return run.Font;
  }
  return runs.back().Font;
}

void TRichEdit::SetAttributes(int start, int length, const TFont& font) {
  const int end = start + std::max(length, 0);
  int line_start = 0;
  for (int line = 0; line < static_cast<int>(runs_.size()) && line_start < end; ++line) {
    std::vector<TTextRun>& runs = runs_[line];
    const int from = std::max(start - line_start, 0);
    const int to = std::min(end - line_start, LengthOf(runs));
    line_start += LengthOf(runs) + 2;
    if (from >= to) continue;
    std::vector<TTextRun> changed;
    int at = 0;
    // Each run is cut into its parts before, inside and after the range: a run of 6 with the range
    // 2 to 4 gives 2, 2 and 2.
    for (const TTextRun& run : runs) {
      const int run_end = at + run.Length;
      AppendRun(changed, {std::min(run_end, from) - std::min(at, from), run.Font});
      AppendRun(changed, {std::max(std::min(run_end, to) - std::max(at, from), 0), font});
      AppendRun(changed, {run_end - std::max(at, to), run.Font});
      at = run_end;
    }
    runs = std::move(changed);
    Changed(asItem, line);
  }
}

void TRichEdit::SetSelection(int start, int length) {
  anchor_ = Clamped(start);
  caret_ = Clamped(start + length);
  // The base version is called by name, as the override here would drop the selection.
  TMemo::SetCaretLine(LineOf(caret_));
}

void TRichEdit::SetCaretLine(int line) {
  line = std::clamp(line, 0, std::max(Lines().Count() - 1, 0));
  anchor_ = caret_ = LineStart(line);
  TMemo::SetCaretLine(line);
}

void TRichEdit::UserSelect(int anchor, int caret) {
  anchor_ = Clamped(anchor);
  caret_ = Clamped(caret);
}

// For a removal of 4 at 5, position 10 becomes 6, 7 falls back to 5 and 3 stays. With nothing
// removed, a position at start moves behind the insertion, so a caret at the text's end stays
// there as lines are added last.
void TRichEdit::FollowEdit(int start, int removed, int inserted) {
  for (int* position : {&anchor_, &caret_}) {
    if (*position >= start + removed) {
      *position += inserted - removed;
    } else if (*position > start) {
      *position = start;
    }
  }
}

void TRichEdit::ResetRuns() {
  runs_.clear();
  text_length_ = 0;
  for (int line = 0; line < Lines().Count(); ++line) {
    const int length = static_cast<int>(Lines()[line].size());
    runs_.push_back({{length, SelAttributes}});
    text_length_ += length + 2;
  }
  anchor_ = Clamped(anchor_);
  caret_ = Clamped(caret_);
}

void TRichEdit::LinesChanged(TStringsChange change, int index) {
  switch (change) {
    case scReset:
      ResetRuns();
      break;
    case scAdded: {
      const int length = static_cast<int>(Lines()[index].size());
      // A line added last, as a log adds them, starts where the text ended.
      const int start = index == Lines().Count() - 1 ? text_length_ : LineStart(index);
      runs_.insert(runs_.begin() + index, {{length, SelAttributes}});
      text_length_ += length + 2;
      FollowEdit(start, 0, length + 2);
      break;
    }
    case scChanged: {
      const int old_length = LineLength(index);
      const int length = static_cast<int>(Lines()[index].size());
      std::vector<TTextRun>& runs = runs_[index];
      const TFont first_font = runs.front().Font;
      std::vector<TTextRun> kept;
      int at = 0;
      // Runs are kept by column, without comparing characters: runs of 3 and 2 cut to 4 become 3
      // and 1; grown to 7 they gain 2 in SelAttributes.
      for (const TTextRun& run : runs) {
        AppendRun(kept, {std::min(run.Length, length - at), run.Font});
        at += run.Length;
        if (at >= length) break;
      }
      AppendRun(kept, {length - std::min(old_length, length), SelAttributes});
      KeepFont(kept, first_font);
      runs = std::move(kept);
      text_length_ += length - old_length;
      const int start = LineStart(index) + std::min(old_length, length);
      FollowEdit(start, std::max(old_length - length, 0), std::max(length - old_length, 0));
      break;
    }
    case scDeleted: {
      // Measured before the erase, while runs_ still holds the line.
      const int removed = LineLength(index) + 2;
      const int start = LineStart(index);
      runs_.erase(runs_.begin() + index);
      text_length_ -= removed;
      FollowEdit(start, removed, 0);
      break;
    }
  }
  TMemo::LinesChanged(change, index);
}

}  // namespace tav
