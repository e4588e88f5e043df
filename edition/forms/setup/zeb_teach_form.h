#pragma once

#include <cstdint>

#include "device/services/service_client.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace tav {

class TSLDictionary;
class TZebService;

enum TZebJogState : uint8_t { jsNone, jsBackSlow, jsBackFast, jsForwardSlow, jsForwardFast };

// Moves the axis by hand in small and large steps while the user watches the demand position,
// so that the window can take the reached position into a table command when the dialog closes
// with OK. A jog button held down steps again every 150 ms until it is released, the dialog
// loses the focus or closes, so that a lost release cannot keep the axis moving. Closing by the
// title bar counts as Cancel.
class TZebTeachForm : public TForm {
 public:
  explicit TZebTeachForm(TComponent* owner);

  // Before every showing.
  void Setup(TZebService& service, TSLDictionary& texts);

  TZebJogState JogState() const { return jog_state_; }
  int ResultCode() const { return result_code_; }

  TLabel* Label1;
  TLabel* ActPosLabel;
  TImage* Picture;
  TButton* BackFast;
  TButton* BackSlow;
  TButton* ForwardSlow;
  TButton* ForwardFast;
  TCheckBox* RunReqChk;
  TButton* OKBtn;
  TButton* CancelBtn;
  TTimer* Timer1;

 private:
  TButton* NewJogButton(int left, const char* caption, TZebJogState state);
  void FormShow();
  void FormClose();
  void ServiceUpdated();
  // One step of the state; a request that raises ends the repetition.
  void Step(TZebJogState state);
  void StopJog();
  void RunReqChkClick();
  void UpdateButtons();

  TZebService* service_ = nullptr;
  TSLDictionary* texts_ = nullptr;
  TServiceClient client_;
  TZebJogState jog_state_ = jsNone;
  int result_code_ = 0;
};

}  // namespace tav
