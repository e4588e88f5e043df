#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ui/controls/memo.h"

namespace tav {

// Characters of one line in one font.
struct TTextRun {
  int Length = 0;
  TFont Font;
  bool operator==(const TTextRun&) const = default;
};

// A memo whose characters carry their own font and colour, kept as runs per line. Positions
// count the characters of Text(), each line end as two (CR LF). Text that code adds takes the
// current attributes (SelAttributes): a new line, and the part by which a changed line grew; a
// changed line keeps the runs of the characters it still has. The selection reaches from its
// anchor to the caret; positions move with the text that code inserts or deletes before them.
class TRichEdit : public TMemo {
 public:
  explicit TRichEdit(TComponent* owner);

  TFont SelAttributes;

  // The runs of a line; an empty line has one run of length 0, which gives its font.
  const std::vector<TTextRun>& Runs(int line) const { return runs_.at(line); }
  // The font of the character at the position; at a line's end, of the line's last character.
  TFont Attributes(int position) const;
  // Gives the characters in the range the font; line ends have none of their own.
  void SetAttributes(int start, int length, const TFont& font);

  int TextLength() const { return text_length_; }
  int LineStart(int line) const;  // a line past the last starts at TextLength()
  // The line a position is on, and its column there; inside a line end, the line's length.
  int LineOf(int position) const;
  int ColumnOf(int position) const;

  int SelStart() const { return std::min(anchor_, caret_); }
  int SelLength() const { return std::abs(caret_ - anchor_); }
  int Caret() const { return caret_; }
  int Anchor() const { return anchor_; }
  // Selects length characters from start (none: only places the caret) with the caret at the
  // selection's end, and scrolls it into view.
  void SetSelection(int start, int length);
  void SetCaretLine(int line) override;  // an empty selection at the line's start

  // The user moved the caret or selected: positions as above.
  void UserSelect(int anchor, int caret);

 protected:
  void LinesChanged(TStringsChange change, int index) override;

 private:
  static int LengthOf(const std::vector<TTextRun>& runs);
  // The line's length before the change, from its runs.
  int LineLength(int line) const { return LengthOf(runs_.at(line)); }
  int Clamped(int position) const { return std::clamp(position, 0, text_length_); }
  // Keeps anchor and caret on the same characters when code replaces the range [start, start +
  // removed) by inserted characters.
  void FollowEdit(int start, int removed, int inserted);
  void ResetRuns();

  std::vector<std::vector<TTextRun>> runs_;  // per line
  int text_length_ = 0;
  int anchor_ = 0;
  int caret_ = 0;
};

}  // namespace tav
