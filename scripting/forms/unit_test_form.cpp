/*
 * Lays out a small unit conversion dialog and checks unit table files chosen by the user. The Load
 * button opens a file dialog and hands the name to LoadFile, which reads the stored object through
 * the storage manager and tests its structure by casts. Nothing of the file is kept: success is
 * silent, and a wrong file shows itself by an exception.
 */
#include "scripting/forms/unit_test_form.h"

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/values/sl_object.h"

namespace tav {

TUnitTestForm::TUnitTestForm(TComponent* owner) : TForm(owner) {
  SetName("UnitTestForm");
  SetCaption("Unit Test");
  SetBorderStyle(bsDialog);
  SetClientSize(409, 144);

  // Three rows 36 apart: fields at 8, 44 and 80, with labels 4 lower to line up with the text in
  // the fields.
  BaseUnitLabel = MakeLabel("Base Unit:", 12);
  CbBaseUnits = MakeList(80, 8, 200);
  InputLabel = MakeLabel("Input:", 48);
  EdInpVal = new TEdit(this);
  EdInpVal->SetText("1.0");
  EdInpVal->SetBounds(80, 44, 120, 25);
  EdInpVal->SetParent(this);
  CbInpUnit = MakeList(208, 44, 100);
  OutputLabel = MakeLabel("Output:", 84);
  EdOutVal = new TEdit(this);
  EdOutVal->SetBounds(80, 80, 120, 25);
  EdOutVal->SetParent(this);
  CbOutUnit = MakeList(208, 80, 100);

  LoadBtn = new TButton(this);
  LoadBtn->SetCaption("Load ...");
  LoadBtn->SetBounds(320, 8, 80, 27);
  LoadBtn->SetParent(this);
  LoadBtn->OnClick = [this](TComponent& sender) { LoadBtnClick(sender); };
  RefreshBtn = new TButton(this);
  RefreshBtn->SetCaption("Refresh");
  RefreshBtn->SetBounds(320, 44, 80, 27);
  RefreshBtn->SetParent(this);

  OpenDialog = new TOpenDialog(this);
  OpenDialog->Filter = "Storage Configuration File (*.stx)|*.stx";
}

TLabel* TUnitTestForm::MakeLabel(const std::string& caption, int top) {
  auto* label = new TLabel(this);
  label->SetCaption(caption);
  label->SetBounds(8, top, 68, 17);
  label->SetParent(this);
  return label;
}

TComboBox* TUnitTestForm::MakeList(int left, int top, int width) {
  auto* list = new TComboBox(this);
  list->SetBounds(left, top, width, 25);
  list->SetParent(this);
  return list;
}

void TUnitTestForm::LoadBtnClick(TComponent&) {
  // Cancelling the dialog does nothing; errors of LoadFile pass through to the caller.
  if (OpenDialog->Execute()) LoadFile(OpenDialog->FileName());
}

void TUnitTestForm::LoadFile(const std::string& file_name) {
  // The reference is held for the whole check, since table refers to data inside the stored
  // object.
  const TRef<TSLStorageObject> stored =
      CurrentStorageManager().GetObjectWithAccess(file_name, saRead);
  const auto& table = As<TSLDictionary>(stored->GetData());
  // Called for its check alone, the result is dropped. A missing key is passed as nullptr, so it
  // fails in the cast just as an entry of another class does.
  As<TSLArray>(table.Exists("UnitsArray") ? table.GetObjWithName("UnitsArray") : nullptr);
}

}  // namespace tav
