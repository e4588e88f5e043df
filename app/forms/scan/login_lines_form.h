#pragma once

#include <vector>

#include "app/forms/scan/login_line.h"
#include "ui/controls/button.h"
#include "ui/controls/panel.h"
#include "ui/controls/scroll_box.h"
#include "ui/form.h"

namespace tav {

// What the CAN and Ethernet login windows share: the rows of found drives under bold headers on
// a scroll box, and a row of buttons below. When the window shows, its columns are laid out as
// a list's columns without a width are: each as wide as its header and its rows' controls need
// (a control at least as wide as designed), side by side, and the window widens to hold them.
class TLoginLinesForm : public TForm {
 public:
  // The result of "Login All".
  static constexpr int mrLoginAll = 10;

  TScrollBox* Panel3;
  TPanel* ButtonPanel;

  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  void SetLineVisible(int index, bool visible) { lines_.at(index)->SetVisible(visible); }

 protected:
  TLoginLinesForm(TComponent* owner, int client_width);
  // Places the header control at its left position, in bold.
  template <typename T>
  T* AddHeader(const char* caption, int left) {
    auto* header = new T(this);
    header->SetCaption(caption);
    PlaceHeader(*header, left);
    headers_.push_back(header);
    return header;
  }
  TButton* AddButton(const char* caption, int result);
  // The new row goes below the others.
  void Append(TLoginLine& line);
  TLoginLine& Line(int index) const { return *lines_.at(index); }

 private:
  void PlaceHeader(TControl& header, int left);
  void LayOutColumns();

  std::vector<TControl*> headers_;  // one per column, in their order
  std::vector<TLoginLine*> lines_;
  int next_button_left_ = 8;
};

}  // namespace tav
