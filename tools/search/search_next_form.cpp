/*
 * Lays out the fixed-size dialog that presents one search hit. The constructor does all the work
 * with two local helpers, one for labels and one for the button row, and each button carries the
 * modal result by which the caller tells the answers apart.
 */
#include "tools/search/search_next_form.h"

namespace tav {

TSearchNextForm::TSearchNextForm(TComponent* owner) : TForm(owner) {
  SetName("SearchNextForm");
  SetCaption("Dialog");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(384, 138);

  const auto label = [this](const char* caption, int top) {
    auto* item = new TLabel(this);
    item->SetCaption(caption);
    item->SetBounds(16, top, 60, 17);
    item->SetParent(this);
    return item;
  };
  label("Caption:", 16);
  label("Path:", 42);
  label("UPID:", 70);
  // Made with the heading helper, then widened from 60 to 290 to hold the found caption beside its
  // heading.
  CaptionLabel = label("", 16);
  CaptionLabel->SetBounds(80, 16, 290, 17);
  PathEdit = new TEdit(this);
  PathEdit->SetReadOnly(true);
  PathEdit->SetBounds(80, 38, 290, 23);
  PathEdit->SetParent(this);
  UpidLabel = label("", 70);
  UpidLabel->SetBounds(80, 70, 290, 17);

  const auto button = [this](const char* caption, int left, int result) {
    auto* item = new TButton(this);
    item->SetCaption(caption);
    item->SetBounds(left, 104, 88, 25);
    item->ModalResult = result;
    item->SetParent(this);
    return item;
  };
  OKBtn = button("OK", 94, mrOk);
  OKBtn->Default = true;
  CancelBtn = button("Cancel", 188, mrCancel);
  CancelBtn->Cancel = true;
  HelpBtn = button("&Find Next", 282, kFindNext);
}

}  // namespace tav
