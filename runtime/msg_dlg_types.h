#pragma once

#include <cstdint>

namespace tav {

// The kinds, buttons and answers of message boxes, shared by the code that asks the user and
// the toolkit that shows the boxes.

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// Buttons of a message box; a set of them is their bits or-ed together.
enum TMsgDlgBtn : uint16_t {
  mbYes = 1,
  mbNo = 2,
  mbOK = 4,
  mbCancel = 8,
  mbAbort = 16,
  mbRetry = 32,
  mbIgnore = 64,
  mbAll = 128,
  mbNoToAll = 256,
  mbYesToAll = 512,
  mbHelp = 1024,
};
using TMsgDlgButtons = uint16_t;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo;
constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;
constexpr TMsgDlgButtons mbAbortRetryIgnore = mbAbort | mbRetry | mbIgnore;

// The button that answers a box whose asker named none (a run without windows takes it): OK,
// else Yes, else the first of the set.
constexpr TMsgDlgBtn DefaultButtonOf(TMsgDlgButtons buttons) {
  if (buttons & mbOK) return mbOK;
  if (buttons & mbYes) return mbYes;
  for (uint16_t bit = 1; bit <= mbHelp; bit <<= 1) {
    if (buttons & bit) return static_cast<TMsgDlgBtn>(bit);
  }
  return mbOK;
}

// What ends a modal form or answers a message box; forms may use values of their own above
// these.
enum TModalResultValue : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

}  // namespace tav
