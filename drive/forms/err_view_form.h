#pragma once

#include <string>
#include <vector>

#include "drive/forms/ring_view_form.h"

namespace tav {

class TErrorsService;

// The error log window: the drive's errors with event time, code, message and source.
class TErrViewForm final : public TRingViewForm {
 public:
  TErrViewForm(TComponent* owner, TApplicationView& view);

  void ReadErrActExecute() { ReadExecute(); }
  void ReadErrActUpdate() { ReadUpdate(); }
  void ClearErrActExecute() { ClearExecute(); }
  void SaveActExecute() { SaveExecute(); }
  void SaveActUpdate() { SaveUpdate(); }

 protected:
  int EntryCount() const override;
  TRingEntry& EntryAt(int index) const override;
  std::vector<std::string> RowTexts(const TRingEntry& entry) const override;
  // "@Event Time, @Error Code, @Error Message, @Source", then one line per error.
  std::vector<std::string> SavedLines() const override;
  // Only a drive whose ring says 3 is read.
  bool ReadEnabled() const override;

 private:
  TErrorsService& Errors() const;
};

}  // namespace tav
