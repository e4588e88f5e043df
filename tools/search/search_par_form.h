#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_button.h"
#include "ui/form.h"

namespace tav {

// "Search Parameter/Variable": asks for a UPID, in the notation of the UPID display mode, or for
// a caption text. The caller chooses the kind before showing it and reads the kind, LastUPID()
// or LastCaption() after OK; a UPID that cannot be read or lies outside 0 to FFFFh keeps the
// dialog open with the message. Kind, UPID and caption stay from one use to the next.
class TSearchParForm : public TForm {
 public:
  explicit TSearchParForm(TComponent* owner);

  TLabel* Label2;
  TRadioButton* UPIDTypeChk;
  TRadioButton* CapTypeChk;
  TLabel* SearchTypeLbl;
  TEdit* UPIDEdit;
  TButton* Button1;  // OK
  TButton* Button2;  // Cancel

  int32_t LastUPID() const { return last_upid_; }
  const std::string& LastCaption() const { return last_caption_; }

 private:
  void FormShow(TComponent& sender);
  void ShowUPID();
  void UPIDTypeChkClick();
  void CapTypeChkClick();
  void FormCloseQuery(TComponent& sender, bool& can_close);
  int32_t ReadUPID() const;  // raises with the text the user sees

  int32_t last_upid_ = 0;
  std::string last_caption_;
};

}  // namespace tav
