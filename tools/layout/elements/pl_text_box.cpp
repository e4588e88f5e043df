/*
 * Splits text into words, tabs and breaks, and arranges these elements into lines. Arrange walks
 * the elements once, collecting a line's extent in TLineState, and FinishLine then sets the
 * vertical positions, the alignment and the start of the next line. Page breaks go through
 * BreakPage, which TPLFlowBox overrides to record its pages.
 */
#include "tools/layout/elements/pl_text_box.h"

#include <algorithm>

#include "tools/layout/elements/pl_control.h"
#include "tools/layout/elements/pl_text.h"

namespace tav {

namespace {
constexpr size_t kMaxWordLength = 255;
}  // namespace

void TPLTextBox::AddText(const std::string& text) {
  std::string word;
  auto add_char = [&word](char c) {
    // Bytes beyond the limit are dropped; they do not start another word.
    if (word.size() < kMaxWordLength) word += c;
  };
  auto flush = [&] {
    if (word.empty()) return;
    AddWord(word);
    word.clear();
  };
  // Blanks separate words and runs of them add nothing, while an escaped underscore puts a blank
  // inside a word: a\_b c gives the words "a b" and "c". A backslash at the end, or before an
  // unknown character, is dropped together with that character.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ') {
      flush();
    } else if (c == '\t') {
      flush();
      AddTabs(1);
    } else if (c == '\r') {
      flush();
      AddBreak();
    } else if (c != '\\') {
      add_char(c);
    } else if (++i < text.size()) {
      switch (text[i]) {
        case '\\':
          add_char('\\');
          break;
        case '_':
          add_char(' ');
          break;
        case 'n':
          flush();
          AddBreak();
          break;
        case 't':
          flush();
          AddTabs(1);
          break;
        default:
          break;
      }
    }
  }
  flush();
}

void TPLTextBox::AddWord(const std::string& text) {
  auto word = MakeRef<TPLText>(0, 0, text);
  word->FontIndex = FontIndex;
  // Anchors the word at its baseline, so that words in different fonts line up in FinishLine.
  word->VertAnchor = 3;
  Elements().Add(std::move(word));
}

void TPLTextBox::AddTabs(int32_t count) {
  for (int32_t i = 0; i < count; ++i) Elements().Add(MakeRef<TPLHorzTab>());
}

void TPLTextBox::AddBreak() { Elements().Add(MakeRef<TPLLineBreak>()); }

void TPLTextBox::AddBox(TPLClipBox& box) { Elements().Add(&box); }

TPLTabList& TPLTextBox::GetTabList() {
  if (!tab_list_) tab_list_ = MakeRef<TPLTabList>();
  return *tab_list_;
}

void TPLTextBox::Clear() {
  TPLClipBox::Clear();
  // Tabs have no effect from here until GetTabList creates a new list.
  tab_list_ = nullptr;
}

void TPLTextBox::Arrange(TPLContext&) {
  ResetPages();
  const TPLCollection& elements = Elements();
  const int32_t count = elements.Count();
  const int32_t inner_width = GetInnerWidth();
  TLineState state;
  int32_t index = 0;
  while (index < count) {
    TPLObject& element = elements.Get(index);
    const TFlowRole role = element.FlowRole();
    if (role == frFrame) {
      auto& frame = static_cast<TPLFrame&>(element);
      // The blank owed by the previous frame counts only when another frame follows. With an inner
      // width of 1000, X at 600 and a blank of 50, a frame of 350 just fits, while one of 400
      // would end at 1050 and moves to the next line.
      const int64_t left = int64_t{state.X} + state.PendingSpace;
      frame.SetAnchorX(static_cast<int32_t>(left));
      const int64_t right = left + frame.Width;
      if (right > inner_width) {
        state.EndOfLine = state.DidNotFit = true;
      } else {
        state.X = static_cast<int32_t>(right);
      }
      state.PendingSpace = state.DidNotFit ? 0 : frame.SpaceAfter;
    } else if (role == frTab) {
      if (tab_list_) {
        state.X = tab_list_->NextTab(state.X);
        if (inner_width < state.X) state.EndOfLine = true;
        state.PendingSpace = 0;
      }
    } else if (role == frBreak) {
      state.EndOfLine = true;
      state.PendingSpace = 0;
    }
    const bool line_ends = state.EndOfLine || state.X > inner_width;
    // A frame too wide for the box stays if it is the first element of its line; moving it on
    // would repeat forever.
    if (line_ends && state.DidNotFit && index != state.LineStart) {
      // The element opens the next line and is handled again there.
      FinishLine(state, index - 1);
      state.EndOfLine = state.DidNotFit = false;
      continue;
    }
    if (role == frFrame) {
      const auto& frame = static_cast<const TPLFrame&>(element);
      state.LineHeight = std::max(state.LineHeight, frame.Height);
      state.LineAscent = std::max(state.LineAscent, frame.Ascent);
    }
    if (line_ends) {
      FinishLine(state, index);
      state.EndOfLine = state.DidNotFit = false;
    }
    // If the line was already finished above, this call covers no elements and adds no height.
    if (index == count - 1) FinishLine(state, index);
    ++index;
  }
  // Read before BreakPage, which sets Y back to 0 in a flow box.
  ContentHeight = state.Y;
  ContentWidth = inner_width;
  // Closes the last page, so that a flow box without elements has one page too.
  BreakPage(state);
}

void TPLTextBox::FinishLine(TLineState& state, int32_t last) {
  // The break comes before the baseline is computed, because it moves the line to the top of a new
  // page: with an inner height of 1000, a line of 150 at Y 900 no longer fits and goes to Y 0.
  if (GetInnerHeight() < int64_t{state.Y} + state.LineHeight) BreakPage(state);
  const TPLCollection& elements = Elements();
  const int32_t baseline = state.Y + state.LineAscent;
  TPLFrame* last_frame = nullptr;
  for (int32_t i = state.LineStart; i <= last; ++i) {
    TPLObject& element = elements.Get(i);
    if (element.FlowRole() != frFrame) continue;
    last_frame = &static_cast<TPLFrame&>(element);
    // In a line of boxes whose Ascent and AnchorY are 0, the baseline is the line's top, so their
    // tops align.
    last_frame->SetAnchorY(baseline);
  }
  if (last_frame && (Alignment == 1 || Alignment == 2)) {
    // If the last frame ends at 700 of 1000, 300 are free: centring (1) shifts the line by 150,
    // right alignment (2) by 300. An overfull line has no free space and stays put.
    const int64_t free_space =
        int64_t{GetInnerWidth()} - (int64_t{last_frame->Left} + last_frame->Width);
    const int64_t shift = Alignment == 1 ? free_space / 2 : free_space;
    if (shift > 0) {
      for (int32_t i = state.LineStart; i <= last; ++i) {
        TPLObject& element = elements.Get(i);
        if (element.FlowRole() != frFrame) continue;
        auto& frame = static_cast<TPLFrame&>(element);
        frame.SetAnchorX(frame.GetAnchorX() + static_cast<int32_t>(shift));
      }
    }
  }
  // Tabs and breaks have no height, so a line without frames does not move Y.
  state.Y += state.LineHeight;
  state.LineStart = std::max(state.LineStart, last + 1);
  state.X = state.PendingSpace = state.LineHeight = state.LineAscent = 0;
}

void TPLTextBox::DrawContents(TPLContext& context) { Elements().Process(phDraw, context); }

}  // namespace tav
