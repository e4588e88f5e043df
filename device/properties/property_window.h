#pragma once

#include <string>
#include <vector>

#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/page_control.h"
#include "ui/controls/paint_box.h"
#include "ui/controls/panel.h"
#include "ui/controls/rich_edit.h"
#include "ui/controls/scroll_box.h"
#include "ui/form.h"

namespace tav {

class TPropertyList;
class TPropertyObject;

// "Object Inspector": the one floating window that shows the object the user works on in the
// focused tool window: its kind, its properties (read and written through its property list,
// one row each) and its description in the information language. The tool windows call
// ShowProperties when their selection changes and Clear when they lose it, whether the window
// shows or not. GUI thread only.
class TPropertyInspector : public TForm {
 public:
  // One row: its caption, and an edit or a drop-down list for the value.
  struct TEditBox {
    TLabel* Label;
    TEdit* Edit;
    TComboBox* Combo;
  };

  explicit TPropertyInspector(TComponent* owner);
  ~TPropertyInspector() override;

  // Shows the object's properties; object and list must outlive the showing (a list that goes
  // clears the inspector itself).
  void ShowProperties(TPropertyObject& object, TPropertyList& list);
  // Shows nothing.
  void Clear();
  bool IsShowing(const TPropertyList* list) const { return list && list == list_; }
  // Every text anew in the information language.
  void UpdateLanguage();

  // The login dialog's option "Show Object Inspector", which ShowCheckBox mirrors; none: the
  // box stands alone.
  TCheckBox* LoginOption = nullptr;

  TPageControl* PageControl1;
  TTabSheet* HelpTab;  // the object: its kind, its properties and its description
  TScrollBox* RowsBox;  // scrolls the rows of a long list
  TEditBox TypeRow;
  // Ten at first, more as a longer list needs them.
  std::vector<TEditBox> Rows;
  TLabel* DescriptionLabel;
  TRichEdit* InfoBox;
  TTabSheet* InfoTab;  // what the inspector is
  TPanel* Panel1;
  TPaintBox* Image1;
  TRichEdit* InfoRichEdit;
  TPanel* Panel2;
  TCheckBox* ShowCheckBox;
  TButton* Button1;

 private:
  TEditBox MakeRow(int n);
  TEditBox& Row(int n);  // made when it is not there yet
  void ShowRow(TEditBox& row, int n);
  std::string Description() const;
  void FormShow();
  void FormResize();
  void PageControl1Change();
  void ShowCheckBoxClick();
  // Writes the row's value back; what the item refuses is shown and the value shown again.
  void EditWrite(int n);
  void ComboWrite(int n);
  void PaintImage(TCanvas& canvas);

  TPropertyList* list_ = nullptr;
  TPropertyObject* object_ = nullptr;
};

// The program's inspector, nullptr until the start-up makes it.
extern TPropertyInspector* PropertyInspector;

}  // namespace tav
