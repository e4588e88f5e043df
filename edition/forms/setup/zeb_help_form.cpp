/*
 * Reuses a single window for successive help pages, replacing title and text while it is closed
 * instead of opening one window per topic.
 */
#include "edition/forms/setup/zeb_help_form.h"

#include "script/composites/sl_array.h"
#include "script/values/sl_string.h"

namespace tav {

TZebHelpForm::TZebHelpForm(TComponent* owner) : TForm(owner) {
  SetName("ZebHelpForm");
  SetCaption("Help");
  SetClientSize(480, 300);
  Memo1 = new TMemo(this);
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->ScrollBars = ssVertical;
  Memo1->OnEnter = [this](TComponent&) { SetActiveControl(nullptr); };
  Memo1->SetParent(this);
}

void TZebHelpForm::ShowPage(const std::string& title, const TSLArray& lines) {
  Close();
  SetCaption(title);
  Memo1->Lines().Clear();
  Memo1->Lines().Add("");
  for (int32_t i = 0; i < lines.GetCount(); ++i) {
    // Each element is taken as a TSLString, so lines must hold nothing but strings.
    Memo1->Lines().Add(As<TSLString>(lines.GetObjAtIndex(i)).Value());
  }
  Memo1->SetCaretLine(0);
  Show();
}

}  // namespace tav
