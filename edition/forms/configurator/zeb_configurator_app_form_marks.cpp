// How far the configurator window's command table is the drive's: the entries whose change never
// reached the drive and the table not read since the drive came back are marked, Start of such an
// entry or of the sequence is refused, and once the table was read again the user chooses
// whether the entries never delivered go to the drive now or show what it holds.
#include <string>
#include <utility>

#include "device/language/language_text.h"
#include "device/model/program_images.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "edition/forms/number_list.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

void TZebConfiguratorAppForm::ShowTableMarks() {
  const bool read = service_->TableRead();
  bool unsent = false;
  for (int index = 0; index < ListView->Count(); ++index) {
    TListItem& row = *ListView->Item(index);
    const auto* entry = static_cast<const TZebTableEntry*>(row.Data);
    const bool not_written = entry && service_->Unsent(*entry);
    unsent = unsent || not_written;
    row.SetSubItemImage(0, not_written ? piWarning : read ? -1 : piActualValueUnknown);
  }
  std::string title = Word("ZebCommandTable");
  if (!read) {
    title += " - " + Word("ZebTableNotRead");
  } else if (unsent) {
    title += " - " + Word("ZebEntriesNotWritten");
  }
  ZebTableTopPnl->SetCaption(title);
}

bool TZebConfiguratorAppForm::RefusedNotOnDrive() {
  const int64_t number = selected_number_;
  if (selected_entry_ && service_->Unsent(*selected_entry_)) {
    MessageDlg(FormattedInfoSysText("ZebEntryNotOnDrive", {number}), mtWarning, mbOK);
    return true;
  }
  if (!service_->TableRead()) {
    MessageDlg(FormattedInfoSysText("ZebEntryTableNotRead", {number}), mtWarning, mbOK);
    return true;
  }
  return false;
}

bool TZebConfiguratorAppForm::SequenceRefusedNotOnDrive() {
  if (service_->TableRead() && service_->UnsentNumbers().empty()) return false;
  MessageDlg(Word("ZebSequenceNotOnDrive"), mtWarning, mbOK);
  return true;
}

std::string TZebConfiguratorAppForm::UnsentNumbersText() const {
  return NumberList(service_->UnsentNumbers());
}

void TZebConfiguratorAppForm::AskAboutUnsent() {
  if (!std::exchange(ask_unsent_, false) || !Serving()) return;
  const std::string numbers = UnsentNumbersText();
  if (numbers.empty()) return;
  const int answer =
      MessageDlg(FormattedInfoSysText("ZebWriteUnsent", {numbers}), mtConfirmation, mbYesNo);
  if (!Serving()) return;  // logged out meanwhile
  if (answer != mrYes) {
    service_->DiscardUnsent();
  } else if (service_->BeginEdit()) {
    service_->RequestDownload();  // the unsent entries are among the modified ones
  }
}

}  // namespace tav
