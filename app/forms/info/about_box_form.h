#pragma once

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/paint_box.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

class TVendorData;
class TVersionInfoForm;

// "About " and the program's name: its name and version, copyright, home page and contacts, all
// from the vendor data, the vendor's brand picture, and the disclaimer of warranty. It opens the
// home page and the release information window. Esc closes both windows.
class TAboutBoxForm : public TForm {
 public:
  TAboutBoxForm(TComponent* owner, const TVendorData& vendor, TVersionInfoForm& release_info);

  TPanel* ClientPanel;
  TPaintBox* Image1;        // the program's picture
  TPaintBox* TavrioImage;   // the brand of CompanyID 1
  TPaintBox* IstrandImage;  // the brand of CompanyID 2
  TLabel* ProgramLbl;
  TLabel* CopyrightLbl;
  TLabel* HomeLbl;
  TMemo* ContactsMemo;
  TPanel* BottomPanel;
  TMemo* Memo1;  // the disclaimer
  TButton* Button1;  // OK
  TButton* Button2;  // Home Page
  TButton* Button3;  // Release Info

 private:
  void FormShow();
  void Button1Click();
  void OpenHomePage();
  TPaintBox* MakePicture(int left, int top, int width, int height);
  static void PaintBrand(TCanvas& canvas, const char* name, TColor color);

  const TVendorData& vendor_;
  TVersionInfoForm& release_info_;
};

}  // namespace tav
