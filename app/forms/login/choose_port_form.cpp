/*
 * Offers the captions of the configured ports in a combo box and ends with mrOk or mrCancel.
 * Prepare fills the box and must run before the form is shown, as showing only centres the window.
 */
#include "app/forms/login/choose_port_form.h"

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"

namespace tav {

TChoosePortForm::TChoosePortForm(TComponent* owner, const TProgramRegistry& settings)
    : TForm(owner), settings_(settings) {
  SetName("ChoosePortForm");
  SetBorderStyle(bsDialog);
  SetClientSize(250, 100);

  Label2 = new TLabel(this);
  Label2->SetCaption("Com Port:");
  Label2->SetBounds(12, 16, 70, 17);
  Label2->SetParent(this);
  ComPortCbo = new TComboBox(this);
  ComPortCbo->SetBounds(90, 12, 148, 23);
  ComPortCbo->SetParent(this);
  Button1 = new TButton(this);
  Button1->SetCaption("OK");
  Button1->SetBounds(40, 60, 75, 25);
  Button1->Default = true;
  Button1->ModalResult = mrOk;
  Button1->SetParent(this);
  Button2 = new TButton(this);
  Button2->SetCaption("Cancel");
  Button2->SetBounds(135, 60, 75, 25);
  Button2->Cancel = true;
  Button2->ModalResult = mrCancel;
  Button2->SetParent(this);
  OnShow = [this](TComponent&) { FormShow(); };
}

void TChoosePortForm::Prepare(const std::string& caption) {
  // Emptied first, so that a second call does not list the ports twice.
  ComPortCbo->Items().Clear();
  SetCaption(caption);
  const TSLDictionary& login = settings_.GetDirKey("Login");
  // Without the list the box stays empty and no entry is chosen.
  if (login.Exists("DevicePort")) {
    const auto& ports = As<TSLArray>(login.GetObjWithName("DevicePort"));
    for (int32_t i = 0; i < ports.GetCount(); ++i) {
      // The caption alone is kept, so a caller has to find the port again by this text.
      ComPortCbo->Items().Add(As<TSLDictionary>(ports.GetObjAtIndex(i)).GetString("Caption"));
    }
  }
  if (ComPortCbo->Items().Count() > 0) ComPortCbo->SetItemIndex(0);
}

// Centred at each show, as the owner may have moved since the last one.
void TChoosePortForm::FormShow() { CenterOverOwner(); }

}  // namespace tav
