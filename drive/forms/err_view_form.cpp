/*
 * Fills the error log window from the errors service, leaving the list, buttons and read, clear
 * and save handling to the ring view base class. The constructor hands the base its texts and
 * columns, and the overrides supply entries, row texts, file lines and the condition for reading.
 */
#include "drive/forms/err_view_form.h"

#include "drive/errors/errors_service.h"

namespace tav {

namespace {
constexpr uint8_t kRingReadable = 3;
constexpr int kReadErrorsImage = 32;
}  // namespace

TErrViewForm::TErrViewForm(TComponent* owner, TApplicationView& view)
    : TRingViewForm(owner, view,
                    {"ErrViewForm",
                     688,
                     647,
                     {{"Event Time", 120}, {"Error Code", 70}, {"Error Message", 250}, {"Source", 250}},
                     "Errors",
                     "Read Errors",
                     kReadErrorsImage,
                     "Clear errors view",
                     "SaveAct",
                     "Save Errors",
                     "Errors(*.txt)|*.txt"}) {
  ReadAct->SetName("ReadErrAct");
  ClearAct->SetName("ClearErrAct");
  SaveAct->SetName("SaveAct");
  ReadButton->SetName("ToolButton3");
}

// The cast is unchecked and the pointer is dereferenced, so Service() must be a non-null
// TErrorsService whenever an override runs.
TErrorsService& TErrViewForm::Errors() const { return static_cast<TErrorsService&>(*Service()); }

int TErrViewForm::EntryCount() const { return Errors().ErrCount(); }

TRingEntry& TErrViewForm::EntryAt(int index) const { return Errors().ErrAtIndex(index); }

std::vector<std::string> TErrViewForm::RowTexts(const TRingEntry& entry) const {
  // Relies on the entry coming from EntryAt, whose entries are TError. The time is not among these
  // texts, although SavedLines writes it.
  const auto& error = static_cast<const TError&>(entry);
  return {ErrorCodeText(error.ErrorCode), error.Caption, error.Source};
}

std::vector<std::string> TErrViewForm::SavedLines() const {
  std::vector<std::string> lines{"@Event Time, @Error Code, @Error Message, @Source"};
  for (int i = 0; i < EntryCount(); ++i) {
    const TError& error = Errors().ErrAtIndex(i);
    lines.push_back(error.Time + ", " + ErrorCodeText(error.ErrorCode) + ", " + error.Caption +
                    ", " + error.Source);
  }
  return lines;
}

bool TErrViewForm::ReadEnabled() const { return Errors().RingInfoByte() == kRingReadable; }

}  // namespace tav
