#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"

namespace tav {

// An IPv4 address as four octet fields in a lowered panel, "." between them. Keys move between
// the fields like one address field: the arrows at a field's edge, Backspace at a field's start,
// Space or the keypad's decimal key after an octet. Only digits, Backspace and Delete change an
// octet; an octet above 255 becomes 255 with an error message, one that is no number 0, and an
// empty one reads as 0. The address's first octet is its high byte.
class TIP4Edit : public TPanel {
 public:
  static constexpr int kOctets = 4;

  explicit TIP4Edit(TComponent* owner);

  void SetPosition(int top, int left) { SetBounds(left, top, Width(), Height()); }
  void SetSize(int height, int width) { SetBounds(Left(), Top(), width, height); }
  // Shows and enables the panel, or hides and disables it.
  void SetShown(bool flag);
  void SetAddress(uint32_t value);
  uint32_t GetAddress() const;

  TEdit* Octet(int index) const { return octets_.at(index); }
  // The caret and the selection of an octet field, kept here as the keys move them.
  int Caret(int index) const { return carets_.at(index).position; }
  int SelectionLength(int index) const { return carets_.at(index).selection; }
  void SetCaret(int index, int position, int selection = 0);
  int FocusedOctet() const { return focused_; }

  // The dotted form of an address ("192.168.0.1").
  static std::string ToDotted(uint32_t value);

 protected:
  void AlignControls() override;

 private:
  struct TCaret {
    int position = 0;
    int selection = 0;
  };
  void OctetKeyDown(int index, uint16_t& key, TShiftState shift);
  void OctetChanged(int index);
  void FocusOctet(int index, int caret, bool select_all);
  // Sets an octet's text without taking it as typed; the caret goes after it.
  void SetOctetText(int index, const std::string& text);

  std::array<TEdit*, kOctets> octets_{};
  std::array<TLabel*, kOctets - 1> dots_{};
  std::array<TCaret, kOctets> carets_{};
  int focused_ = 0;
  bool adjusting_ = false;
};

}  // namespace tav
