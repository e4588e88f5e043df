#pragma once

#include "script/values/sl_object.h"
#include "ui/controls/button.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

class TSLDictionary;

// The edition's about box: product, company, copyright, web and mail links and the company's
// contacts in two columns, all from the edition's vendor data, laid out anew at every showing to
// fit the contacts. Without vendor data it shows empty texts and no contacts.
class TZebAboutForm : public TForm {
 public:
  explicit TZebAboutForm(TComponent* owner);

  // The current language's texts; the window gives them before every showing.
  void UpdateLanguage(TSLDictionary& texts);

  TPanel* Panel1;
  TImage* ProgramIcon;
  TLabel* ProductName;
  TLabel* CopyrightLbl;
  TLabel* CompanyLbl;
  TLabel* Label1;  // "Web:"
  TLabel* Homepage;
  TLabel* Label2;  // "Email:"
  TLabel* Email;
  TLabel* ContactsLbl;
  TLabel* LeftContactInfo;
  TLabel* RightContactInfo;
  TButton* OKButton;

 private:
  void FormShow();
  void ShowContacts();
  TLabel* NewLabel(int left, int top, const std::string& caption = "", int width = 320);
  TLabel* NewLink(int left, int top);

  TRef<TSLDictionary> texts_;
};

}  // namespace tav
