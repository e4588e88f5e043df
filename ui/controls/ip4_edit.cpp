/*
 * Joins four edit fields into one address field. A key goes first to OctetKeyDown, which moves
 * between fields or sets the key to 0; the text it leads to comes back through OctetChanged, which
 * corrects the value and moves on after three digits. carets_ mirrors each field's caret and
 * selection, and the key rules rely on it, so whatever sets a text or moves the focus must update
 * it too. Texts set by SetOctetText are kept out of OctetChanged by adjusting_.
 */
#include "ui/controls/ip4_edit.h"

#include <algorithm>

#include "runtime/text/format.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

constexpr int kOctetWidth = 25;
// A field's 25 pixels and 5 for the dot after it: the third field starts at 1 + 30 * 2 = 61.
constexpr int kOctetPitch = 30;
constexpr int kMaxOctet = 255;

bool IsDigitKey(uint16_t key) {
  return (key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9);
}

bool IsShiftOrCtrlKey(uint16_t key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_LSHIFT || key == VK_RSHIFT ||
         key == VK_LCONTROL || key == VK_RCONTROL;
}

// The octet's value, or -1 when the text is no number; an empty text is 0.
int OctetValue(const std::string& text) {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return -1;
  }
  int value = 0;
  // Held at 2550, so that a long run of digits cannot overflow int and still counts as above 255.
  for (const char c : text) value = std::min(value * 10 + (c - '0'), 10 * kMaxOctet);
  return value;
}

}  // namespace

TIP4Edit::TIP4Edit(TComponent* owner) : TPanel(owner) {
  BevelOuter = bvLowered;
  SetColor(clWindow);  // one field to the user, its octets and dots on the field's ground
  for (int i = 0; i < kOctets; ++i) {
    TEdit* octet = octets_[i] = new TEdit(this);
    octet->WidthText = std::to_string(kMaxOctet);
    // Set before OnChange is assigned, so that this text does not run OctetChanged.
    octet->SetText("0");
    octet->SetParent(this);
    carets_[i].position = 1;
    octet->OnKeyDown = [this, i](TComponent&, uint16_t& key, TShiftState shift) {
      OctetKeyDown(i, key, shift);
    };
    octet->OnChange = [this, i](TComponent&) { OctetChanged(i); };
    if (i == 0) continue;
    TLabel* dot = dots_[i - 1] = new TLabel(this);
    dot->SetCaption(".");
    dot->SetParent(this);
  }
  Realign();
}

// The fields take the height set inside the frame; one grown for its text pushes the dot and the
// fields right of it aside, and the panel grows to hold them.
void TIP4Edit::AlignControls() {
  const int height = DesignHeight() - 4;
  // Fields not made yet are null, so a layout that comes during the constructor stops at the first
  // of them.
  for (int i = 0; i < kOctets && octets_[i]; ++i) {
    octets_[i]->SetBounds(1 + kOctetPitch * i, 2, kOctetWidth, height);
    if (i > 0 && dots_[i - 1]) {
      dots_[i - 1]->SetBounds(1 + kOctetPitch * (i - 1) + kOctetWidth, 2, 5, height);
    }
  }
  TPanel::AlignControls();
}

void TIP4Edit::SetShown(bool flag) {
  SetVisible(flag);
  SetEnabled(flag);
}

void TIP4Edit::SetAddress(uint32_t value) {
  for (int i = 0; i < kOctets; ++i) {
    // The first field takes the top byte, with a shift of 24: 0xC0A80001 gives 192, 168, 0 and 1.
    SetOctetText(i, std::to_string((value >> (8 * (kOctets - 1 - i))) & 0xFF));
  }
}

void TIP4Edit::SetOctetText(int index, const std::string& text) {
  adjusting_ = true;
  octets_[index]->SetText(text);
  adjusting_ = false;
  // After the text is set, because SetCaret clamps to the length of the text in the field.
  SetCaret(index, static_cast<int>(text.size()));
}

uint32_t TIP4Edit::GetAddress() const {
  uint32_t value = 0;
  for (const TEdit* octet : octets_) {
    // A text that is no number counts as 0 here; its -1 would set every bit of the value.
    value = (value << 8) | static_cast<uint32_t>(std::max(OctetValue(octet->Text()), 0));
  }
  return value;
}

std::string TIP4Edit::ToDotted(uint32_t value) {
  return Format("%u.%u.%u.%u", value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF,
                value & 0xFF);
}

void TIP4Edit::SetCaret(int index, int position, int selection) {
  const int length = static_cast<int>(octets_.at(index)->Text().size());
  carets_[index].position = std::clamp(position, 0, length);
  // The selection reaches at most to the end of the text: in "192", position 1 leaves room for 2.
  carets_[index].selection = std::clamp(selection, 0, length - carets_[index].position);
}

void TIP4Edit::FocusOctet(int index, int caret, bool select_all) {
  focused_ = index;
  octets_[index]->SetFocus();
  const int length = static_cast<int>(octets_[index]->Text().size());
  if (select_all) {
    SetCaret(index, 0, length);
    octets_[index]->SelectAll();
  } else {
    SetCaret(index, caret);
  }
}

void TIP4Edit::OctetKeyDown(int index, uint16_t& key, TShiftState shift) {
  TEdit& octet = *octets_[index];
  octet.SetReadOnly(false);
  // A field can get the focus without FocusOctet, so each key also records which field has it.
  focused_ = index;
  if (IsShiftOrCtrlKey(key)) return;
  const int length = static_cast<int>(octet.Text().size());
  const TCaret caret = carets_[index];
  // The end of the selection counts: a field entered with "192" selected has position 0 and
  // selection 3, and Right leaves it at once.
  if (key == VK_RIGHT && caret.position + caret.selection >= length && index < kOctets - 1) {
    FocusOctet(index + 1, 0, true);
    key = 0;
  } else if (key == VK_LEFT && caret.position == 0 && index > 0) {
    FocusOctet(index - 1, static_cast<int>(octets_[index - 1]->Text().size()), true);
    key = 0;
  } else if (key == VK_BACK && caret.position == 0 && caret.selection == 0 && index > 0) {
    // Backspace at a field's start takes the last digit of the field before: "168" becomes "16",
    // with the caret at 2. SetOctetText comes after FocusOctet, which would put the caret at 0.
    std::string text = octets_[index - 1]->Text();
    if (!text.empty()) text.pop_back();
    FocusOctet(index - 1, 0, false);
    SetOctetText(index - 1, text);
    key = 0;
  } else if ((key == VK_DECIMAL || key == VK_SPACE) && length > 0 && index < kOctets - 1) {
    // In an empty octet or the last one these keys do not get here; the last branch swallows them.
    FocusOctet(index + 1, 0, true);
    key = 0;
  } else if (key == VK_LEFT || key == VK_RIGHT) {
    SetCaret(index, caret.position + (key == VK_RIGHT ? 1 : -1));  // the field moves it
  } else if ((shift & (ssShift | ssAlt | ssCtrl)) != 0 ||
             !(IsDigitKey(key) || key == VK_BACK || key == VK_DELETE)) {
    key = 0;  // changes nothing
  }
}

void TIP4Edit::OctetChanged(int index) {
  if (adjusting_) return;
  const std::string typed = octets_[index]->Text();
  const int value = OctetValue(typed);
  SetCaret(index, static_cast<int>(typed.size()));  // typing leaves the caret after the text
  if (value > kMaxOctet) {
    // Corrected before the message, so that the address already reads 255 in this octet while the
    // message shows; typed keeps the entry for the text.
    SetOctetText(index, std::to_string(kMaxOctet));
    FocusOctet(index, 0, true);
    MessageDlg(typed + " is not a valid entry. Please specify a value between 0 and 255 for "
                       "this field.",
               mtError, mbOK);
  } else if (value < 0) {
    SetOctetText(index, "0");
    FocusOctet(index, 0, true);
  } else if (index < kOctets - 1 && typed.size() == 3 && carets_[index].position == 3 &&
             focused_ == index) {
    // Three digits fill an octet, so "192" moves on while "19" waits for Space or the decimal key.
    // The focus test keeps a text that changes in another field from moving the focus.
    FocusOctet(index + 1, 0, true);
  }
}

}  // namespace tav
