/*
 * Asks for a UPID or a caption and checks a UPID before the dialog may close. FormShow fills the
 * edit from the remembered entry, the radio buttons' click handlers switch the title, label and
 * edit text, and FormCloseQuery stores the entry after OK. ShowUPID and ReadUPID each ask for the
 * display mode anew, so both follow its current setting.
 */
#include "tools/search/search_par_form.h"

#include <exception>

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "device/language/language_text.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

constexpr int32_t kMaxUPID = 0xFFFF;

// The language's text of the key; the fallback where the language table has none.
std::string Text(const std::string& key, const std::string& fallback) {
  const std::string text = InfoSysText(key);
  return text.empty() ? fallback : text;
}

bool HexMode() { return DisplayModes.UPIDDispMode == "HEX"; }

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  // A text of blanks alone must stop here, because substr with npos as its start throws.
  if (first == std::string::npos) return "";
  // For " 1Fh " first is 1 and the last non-blank is at 3, so the length 3 - 1 + 1 = 3 yields
  // "1Fh".
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

TSearchParForm::TSearchParForm(TComponent* owner) : TForm(owner) {
  SetName("SearchParForm");
  SetCaption("Search Parameter/Variable");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(276, 138);

  Label2 = new TLabel(this);
  Label2->SetCaption("Search with:");
  Label2->SetBounds(12, 12, 80, 17);
  Label2->SetParent(this);
  UPIDTypeChk = new TRadioButton(this);
  UPIDTypeChk->SetCaption("UPID");
  UPIDTypeChk->SetBounds(100, 10, 70, 19);
  UPIDTypeChk->SetParent(this);
  // Checked before OnClick is assigned, so this initial choice cannot run the click handler.
  UPIDTypeChk->SetChecked(true);
  UPIDTypeChk->OnClick = [this](TComponent&) { UPIDTypeChkClick(); };
  CapTypeChk = new TRadioButton(this);
  CapTypeChk->SetCaption("Caption");
  CapTypeChk->SetBounds(180, 10, 80, 19);
  CapTypeChk->SetParent(this);
  CapTypeChk->OnClick = [this](TComponent&) { CapTypeChkClick(); };
  SearchTypeLbl = new TLabel(this);
  SearchTypeLbl->SetCaption("UPID (HEX)");
  SearchTypeLbl->SetBounds(12, 46, 250, 17);
  SearchTypeLbl->SetParent(this);
  UPIDEdit = new TEdit(this);
  UPIDEdit->SetBounds(12, 66, 252, 23);
  UPIDEdit->SetParent(this);
  Button1 = new TButton(this);
  Button1->SetCaption("OK");
  Button1->SetBounds(108, 104, 75, 25);
  Button1->Default = true;
  Button1->ModalResult = mrOk;
  Button1->SetParent(this);
  Button2 = new TButton(this);
  Button2->SetCaption("Cancel");
  Button2->SetBounds(189, 104, 75, 25);
  Button2->Cancel = true;
  Button2->ModalResult = mrCancel;
  Button2->SetParent(this);

  OnShow = [this](TComponent& sender) { FormShow(sender); };
  OnCloseQuery = [this](TComponent& sender, bool& can_close) { FormCloseQuery(sender, can_close); };
}

void TSearchParForm::FormShow(TComponent&) {
  if (last_upid_ < 0 || last_upid_ > kMaxUPID) last_upid_ = 0;
  // The kind may have been set by the caller or left from the last use, so label and text are set
  // here for either kind.
  if (CapTypeChk->Checked()) {
    SearchTypeLbl->SetCaption(Text("Search_Type_Cap", "Caption"));
    UPIDEdit->SetText(last_caption_);
  } else {
    ShowUPID();
  }
  CapTypeChk->SetCaption(Text("Search_Caption_Chk", "Caption"));
  UPIDEdit->SelectAll();
  SetActiveControl(UPIDEdit);
}

void TSearchParForm::ShowUPID() {
  if (HexMode()) {
    SearchTypeLbl->SetCaption("UPID (HEX)");
    UPIDEdit->SetText(UPIDText(last_upid_));
  } else {
    SearchTypeLbl->SetCaption("UPID (DEC)");
    UPIDEdit->SetText(UPIDText(last_upid_));
  }
}

void TSearchParForm::UPIDTypeChkClick() {
  SetCaption(Text("Search_Caption_UPID", "Search Parameter/Variable"));
  ShowUPID();
}

void TSearchParForm::CapTypeChkClick() {
  SetCaption(Text("Search_Caption_Cap", "Search Parameter/Variable"));
  SearchTypeLbl->SetCaption(Text("Search_Type_Cap", "Caption"));
  // Switching to the caption kind starts with an empty edit; the remembered caption returns at the
  // next FormShow.
  UPIDEdit->SetText("");
}

// Parses the edit in the notation of the display mode. The hexadecimal branch accepts "1F", "1Fh"
// and "$1F", which all become "$1F" and give 31. Parsing to 64 bits lets a value such as
// 100000000h reach the range check and be refused, where 32 bits would wrap it to 0.
int32_t TSearchParForm::ReadUPID() const {
  if (!HexMode()) {
    const int64_t value = StrToInt64(UPIDEdit->Text());
    if (value < 0 || value > kMaxUPID) {
      throw Exception("Value out of range! UPID must be between 0 and 65535!");
    }
    return static_cast<int32_t>(value);
  }
  std::string text = Trimmed(UPIDEdit->Text());
  // Also guards the back() below, which needs at least one character.
  if (text.empty()) throw Exception("Invalid Hexadecimal Value!");
  if (text.back() == 'h' || text.back() == 'H') text.pop_back();
  if (!text.starts_with('$')) text = '$' + text;
  const int64_t value = StrToInt64(text);
  if (value < 0 || value > kMaxUPID) {
    throw Exception("Value out of range! UPID must be between 0 and  FFFFh!");
  }
  return static_cast<int32_t>(value);
}

void TSearchParForm::FormCloseQuery(TComponent&, bool& can_close) {
  // Cancel closes without a check and leaves the remembered entries as they were.
  if (ModalResult() != mrOk) return;
  if (CapTypeChk->Checked()) {
    last_caption_ = UPIDEdit->Text();
    return;
  }
  try {
    // ReadUPID raises before the assignment, so a refused entry leaves last_upid_ unchanged, and
    // ShowUPID below replaces the refused text with that earlier UPID.
    last_upid_ = ReadUPID();
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
    ShowUPID();
    UPIDEdit->SelectAll();
    SetActiveControl(UPIDEdit);
    can_close = false;
  }
}

}  // namespace tav
