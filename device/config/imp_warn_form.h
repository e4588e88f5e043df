#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/text/format_date_time.h"
#include "ui/controls/button.h"
#include "ui/controls/panel.h"
#include "ui/controls/tool_bar.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"

namespace tav {

enum TImportWarningKind : int32_t { iwInfo = 1, iwWarning = 2, iwChange = 3 };

// One message of the import log.
struct TImpWarnItem {
  TImportWarningKind Kind;
  std::string Path;
  int32_t UPID;
  std::string Message;
};

// "Parameter Import Log": the differences a configuration import met between
// the stored parameters and the destination's tree, kept until the next import
// clears them, written to a log file after every import and listed when the
// user asks. GUI thread only.
class TImpWarnForm : public TForm {
 public:
  explicit TImpWarnForm(TComponent* owner);

  void ClearWarnings() { warnings_.clear(); }
  void AddWarning(TImportWarningKind kind, const std::string& path, int32_t upid,
                  const std::string& message);
  int32_t GetWarningCount() const { return static_cast<int32_t>(warnings_.size()); }
  const std::vector<TImpWarnItem>& Warnings() const { return warnings_; }
  // Fills the list from the messages; the caller shows the form.
  void ShowWarnings();
  // Writes the log, lines ended by CR LF: into a file the user chooses when ask
  // is set, else into "LOG\ImpLog_yyyymmdd_hhmmss.log" of the per-user data
  // folder, made when missing (the program folder may be read-only). FileName
  // then names the file written. A failure is shown as a message; false then,
  // or when the user cancels.
  bool SaveLog(bool ask);

  // Before an automatic save: the configuration file imported.
  std::string FileName;
  // The moment a log is written; settable for tests.
  std::function<TLocalTime()> Clock = LocalTimeNow;

  TToolBar* ToolBar1;
  TToolButton* ToolButton1;
  TListView* ListView1;
  TPanel* Panel1;
  TButton* Button1;
  TSaveDialog* SaveDialog;

  static constexpr int kInfoImage = 116;
  static constexpr int kWarningImage = 115;
  static constexpr int kChangeImage = 117;

 private:
  // The per-user data folder's "LOG\", made when missing; raises when it cannot be.
  static std::string LogFolder();
  void WriteLog(const std::string& program_path, const TLocalTime& now);
  void CentreCloseButton();

  std::vector<TImpWarnItem> warnings_;
};

// "%4.4X" and "h": the UPID as the import log writes it.
std::string ImportLogUPID(int32_t upid);

// The one import log; nullptr until the start-up creates it.
extern TImpWarnForm* ImpWarnForm;

}  // namespace tav
