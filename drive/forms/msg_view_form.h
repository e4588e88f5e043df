#pragma once

#include <string>
#include <vector>

#include "drive/forms/ring_view_form.h"

namespace tav {

class TMessagesService;

// The messages window: the drive's messages with event time, text and source.
class TMsgViewForm final : public TRingViewForm {
 public:
  TMsgViewForm(TComponent* owner, TApplicationView& view);

  void ReadMsgActExecute() { ReadExecute(); }
  void ReadMsgActUpdate() { ReadUpdate(); }
  void ClearMsgActExecute() { ClearExecute(); }
  void SaveMsgActExecute() { SaveExecute(); }
  void SaveMsgActUpdate() { SaveUpdate(); }

 protected:
  int EntryCount() const override;
  TRingEntry& EntryAt(int index) const override;
  std::vector<std::string> RowTexts(const TRingEntry& entry) const override;
  // One line per message, without heading.
  std::vector<std::string> SavedLines() const override;
  // While the window's client is connected.
  bool ReadEnabled() const override;

 private:
  TMessagesService& Messages() const;
};

}  // namespace tav
