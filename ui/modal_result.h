#pragma once

namespace tav {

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
