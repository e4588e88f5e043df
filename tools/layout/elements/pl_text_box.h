#pragma once

#include <cstdint>
#include <string>

#include "tools/layout/elements/pl_clip_box.h"
#include "tools/layout/elements/pl_tab_list.h"

namespace tav {

// A box whose elements flow as lines of text: words, boxes, tabs and line breaks, each line as
// tall as its tallest element, its words on one baseline, aligned left, centred or right
// (Alignment 0, 1, 2). Words take the box's FontIndex of the moment they are added.
class TPLTextBox : public TPLClipBox {
 public:
  int32_t FontIndex = 0;
  uint8_t Alignment = 0;

  // Marked-up text: blanks part words, TAB and "\t" make a tab, CR and "\n" a line break,
  // "\_" is a blank within a word and "\\" a backslash; a backslash before any other character
  // drops both. A word keeps its first 255 characters.
  void AddText(const std::string& text);
  void AddWord(const std::string& text);  // unbroken, whatever it holds
  void AddTabs(int32_t count);
  void AddBreak();
  void AddBox(TPLClipBox& box);

  TPLTabList* TabList() const { return tab_list_.Get(); }
  TPLTabList& GetTabList();  // created on first use
  void SetTabList(TPLTabList* tab_list) { tab_list_ = tab_list; }

  void Clear() override;

 protected:
  // Where the line flow stands.
  struct TLineState {
    int32_t LineStart = 0;  // index of the line's first element
    int32_t X = 0;
    int32_t Y = 0;  // top of the line
    int32_t PendingSpace = 0;  // the blank owed before the line's next element
    int32_t LineHeight = 0;
    int32_t LineAscent = 0;
    bool EndOfLine = false;
    bool DidNotFit = false;
  };

  void Arrange(TPLContext& context) override;
  void DrawContents(TPLContext& context) override;
  virtual void ResetPages() {}
  // A line (starting at state.LineStart) no longer fits below state.Y.
  virtual void BreakPage(TLineState&) {}

 private:
  void FinishLine(TLineState& state, int32_t last);

  TRef<TPLTabList> tab_list_;
};

}  // namespace tav
