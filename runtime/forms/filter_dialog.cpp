/*
 * Builds the dialog for one debug filter and converts between the filter and its fields. The
 * caller fills the fields with Reset or SetFilter, shows the dialog modally and, after mrOk, reads
 * the result with GetFilter. Code and mask are held as hexadecimal text, and the OK handler closes
 * the dialog only once both can be parsed. The caller's filter is not touched; GetFilter builds a
 * new one.
 */
#include "runtime/forms/filter_dialog.h"

#include <optional>

#include "runtime/text/format.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {
// The field's text as hexadecimal; empty reads as 0, as if a leading zero stood before it.
std::optional<uint16_t> ParseHex(const std::string& text) {
  // The limit is tested after each digit, so value never exceeds 0xFFFF * 16 + 15 and cannot wrap.
  // "1F" gives 1, then 1 * 16 + 15 = 31; "10000" is refused at its fifth digit, where value
  // reaches 0x10000.
  uint32_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * 16 + digit;
    if (value > 0xFFFF) return std::nullopt;  // a 16-bit code: more is not cut off unnoticed
  }
  return static_cast<uint16_t>(value);
}
}  // namespace

TFilterDialog::TFilterDialog(TComponent* owner) : TForm(owner) {
  SetName("FilterDialog");
  SetCaption("Debug Filter");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(330, 243);

  DescriptionLabel = MakeLabel("Filter Description", 8, 8);
  DescriptionEdit = MakeEdit(8, 27, 314);
  CodeLabel = MakeLabel("Filter Code", 8, 60);
  CodeEdit = MakeEdit(8, 79, 153);
  MaskLabel = MakeLabel("Filter Mask", 169, 60);
  MaskEdit = MakeEdit(169, 79, 153);

  ActionGroup = new TRadioGroup(this);
  ActionGroup->SetCaption("Filter Action");
  ActionGroup->SetBounds(8, 112, 314, 88);
  ActionGroup->SetParent(this);
  // The order matters: SetFilter and GetFilter use the item index as the action's value.
  ActionGroup->Items().Assign({"None", "Allow", "Deny"});

  OKBtn = new TButton(this);
  OKBtn->SetCaption("OK");
  OKBtn->SetBounds(166, 210, 75, 25);
  OKBtn->Default = true;
  OKBtn->SetParent(this);
  // Unlike Cancel, OK gets no ModalResult of its own, as that would bypass the check in
  // OKBtnClick.
  OKBtn->OnClick = [this](TComponent& sender) { OKBtnClick(sender); };
  CancelBtn = new TButton(this);
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetBounds(247, 210, 75, 25);
  CancelBtn->Cancel = true;
  CancelBtn->ModalResult = mrCancel;
  CancelBtn->SetParent(this);

  OnShow = [this](TComponent& sender) { FormShow(sender); };
  Reset();
}

TLabel* TFilterDialog::MakeLabel(const std::string& caption, int left, int top) {
  auto* label = new TLabel(this);
  label->SetCaption(caption);
  label->SetBounds(left, top, 150, 17);
  label->SetParent(this);
  return label;
}

TEdit* TFilterDialog::MakeEdit(int left, int top, int width) {
  auto* edit = new TEdit(this);
  edit->SetBounds(left, top, width, 25);
  edit->SetParent(this);
  return edit;
}

void TFilterDialog::Reset() {
  DescriptionEdit->SetText("New Filter");
  CodeEdit->SetText("0");
  MaskEdit->SetText("0");
  ActionGroup->SetItemIndex(faNone);
}

void TFilterDialog::SetFilter(const TDebugFilter& filter) {
  DescriptionEdit->SetText(filter.Description);
  CodeEdit->SetText(Format("%.4X", filter.Code));
  MaskEdit->SetText(Format("%.4X", filter.Mask));
  // An action beyond faDeny has no radio item, so none is selected; GetFilter then returns faNone
  // unless the user picks one.
  ActionGroup->SetItemIndex(filter.Action <= faDeny ? filter.Action : -1);
}

TDebugFilter TFilterDialog::GetFilter() const {
  TDebugFilter filter;
  filter.Description = DescriptionEdit->Text();
  // The fallback to 0 matters only before the OK check; after it both texts are known to parse.
  filter.Code = ParseHex(CodeEdit->Text()).value_or(0);
  filter.Mask = ParseHex(MaskEdit->Text()).value_or(0);
  filter.Action =
      static_cast<uint8_t>(ActionGroup->ItemIndex() < 0 ? faNone : ActionGroup->ItemIndex());
  return filter;
}

void TFilterDialog::FormShow(TComponent&) {
  // With the whole description selected, typing replaces it, which suits the preset "New Filter".
  DescriptionEdit->SetFocus();
  DescriptionEdit->SelectAll();
}

bool TFilterDialog::CheckHexField(TEdit* edit, const std::string& field_name) {
  if (ParseHex(edit->Text())) return true;
  MessageDlg(
      Format("%s: \"%s\" is not a hexadecimal number from 0 to FFFF.", field_name, edit->Text()),
      mtError, mbOK);
  edit->SetFocus();
  edit->SelectAll();
  return false;
}

void TFilterDialog::OKBtnClick(TComponent&) {
  // The && stops at the first bad field, so the user gets one message at a time and the focus
  // stays on that field.
  if (CheckHexField(CodeEdit, "Filter Code") && CheckHexField(MaskEdit, "Filter Mask")) {
    SetModalResult(mrOk);
  }
}

}  // namespace tav
