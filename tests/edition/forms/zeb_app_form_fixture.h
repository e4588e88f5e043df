#pragma once

#include <memory>
#include <string>
#include <vector>

#include "edition/forms/table/zeb_app_form.h"
#include "tests/edition/forms/recording_edition_shell.h"
#include "tests/edition/forms/zeb_dialog_fixture.h"

namespace tav::test {

// The table window over the table drive of the edition's dialogs, in English, with the motor
// types of the tests' program folder and the recording shell.
class ZebAppFormFixture : public ZebDialogFixture {
 public:
  using ZebDialogFixture::Type;  // for the scripts of modal dialogs

 protected:
  using Strings = std::vector<std::string>;

  ZebAppFormFixture();
  ~ZebAppFormFixture() override;

  // The window bound to the started table drive, the start read and the first writes out.
  TZebService& Bound();
  // The drive's requests since the last call, in hexadecimal, without the status polls.
  Strings Requests();
  // Steps until the line has seen a request that begins with the hexadecimal prefix.
  bool RequestArrives(const std::string& prefix);

  RecordingEditionShell shell_;
  std::unique_ptr<TZebAppForm> form_;

 private:
  size_t requested_ = 0;
};

}  // namespace tav::test
