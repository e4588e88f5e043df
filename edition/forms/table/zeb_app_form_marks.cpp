// What the window shows of how far its rows are the drive's: the rows whose entry never reached
// the drive and the table not read since the drive came back are marked, Start on such a row is
// refused, and once the table was read again the user chooses whether the rows never delivered
// go to the drive now or show what it holds.
#include <set>
#include <string>

#include "edition/forms/number_list.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "runtime/text/format_arguments.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

void TZebAppForm::MarkRows() {
  const std::set<int32_t>& undelivered = service_->Undelivered();
  const bool read = service_->TableRead();
  for (TCmdLineView* row : rows_) {
    const bool unwritten = undelivered.contains(row->CommandIndex() + 1);
    row->FCmdCaption->SetColor(unwritten ? kUndeliveredColor : read ? clDefault : kNotReadColor);
    row->FCmdCaption->SetHint(unwritten ? Text("NotWrittenHint")
                              : read    ? std::string()
                                        : Text("NotReadHint"));
  }
}

bool TZebAppForm::RefusedNotOnDrive(int32_t row_number) {
  if (service_->Undelivered().contains(row_number)) return Refused("NotOnDriveMsg");
  if (!service_->TableRead()) return Refused("TableNotReadMsg");
  return false;
}

std::string TZebAppForm::UndeliveredNumbers() const { return NumberList(service_->Undelivered()); }

void TZebAppForm::AfterTableRead() {
  LoadReadBack();
  // Asked about rows the user sees: a hidden window asks once it shows again.
  if (!table_read_told_ || !Visible()) return;
  table_read_told_ = false;
  AskAboutUndelivered();
}

void TZebAppForm::AskAboutUndelivered() {
  if (!service_ || service_->Undelivered().empty() || !service_->TableRead()) return;
  const std::string question =
      FormatWithArguments(Text("WriteUndeliveredMsg"), {UndeliveredNumbers()});
  if (MessageDlg(question, mtConfirmation, mbYesNo) == mrYes) {
    service_->WriteUndelivered();
  } else {
    service_->DiscardUndelivered();
    ShowEntries();
  }
  if (service_) MarkRows();
}

}  // namespace tav
