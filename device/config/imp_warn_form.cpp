/*
 * Collects the messages of a parameter import, lists them in a window and writes them to a text
 * log. AddWarning only stores a message; ShowWarnings rebuilds the list from the store, and
 * SaveLog writes from the store too, so a log can be saved without the list having been filled.
 * FileName is both input and output: WriteLog puts it into the heading, then replaces it with the
 * log's own path.
 */
#include "device/config/imp_warn_form.h"

#include <filesystem>
#include <system_error>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "ui/application.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/strings.h"

namespace tav {

TImpWarnForm* ImpWarnForm = nullptr;

namespace {

// The comma belongs to the word because WriteLog puts the UPID right behind it: a warning for UPID
// 300 starts "Warning,012Ch, ".
const char* KindWord(TImportWarningKind kind) {
  switch (kind) {
    case iwInfo:
      return "Info,";
    case iwWarning:
      return "Warning,";
    case iwChange:
      return "Change,";
  }
  return "";
}

int KindImage(TImportWarningKind kind) {
  switch (kind) {
    case iwInfo:
      return TImpWarnForm::kInfoImage;
    case iwWarning:
      return TImpWarnForm::kWarningImage;
    case iwChange:
      return TImpWarnForm::kChangeImage;
  }
  // A value outside the enum gets the index -1, not one of the three images.
  return -1;
}

}  // namespace

// Pads to at least four hexadecimal digits and cuts nothing off: 300 gives "012Ch", 0x12345 gives
// "12345h".
std::string ImportLogUPID(int32_t upid) { return Format("%4.4X", upid) + "h"; }

TImpWarnForm::TImpWarnForm(TComponent* owner) : TForm(owner) {
  SetName("ImpWarnForm");
  SetCaption("Parameter Import Log");
  SetClientSize(828, 729);

  ToolBar1 = new TToolBar(this);
  ToolBar1->SetAlign(alTop);
  ToolBar1->SetParent(this);
  ToolButton1 = new TToolButton(this);
  ToolButton1->SetCaption("Save Warnings");
  ToolButton1->SetHint("Save Import Warnings");
  ToolButton1->SetImageIndex(7);
  ToolButton1->SetParent(ToolBar1);
  ToolButton1->OnClick = [this](TComponent&) { SaveLog(true); };

  Panel1 = new TPanel(this);
  Panel1->SetHeight(41);
  Panel1->SetAlign(alBottom);
  Panel1->SetParent(this);
  Button1 = new TButton(this);
  Button1->SetCaption("Close");
  Button1->SetBounds(0, 8, 75, 25);
  Button1->SetParent(Panel1);
  Button1->OnClick = [this](TComponent&) { Close(); };

  ListView1 = new TListView(this);
  ListView1->AddColumn("Parameter UPID", 100);
  ListView1->AddColumn("Parameter Path", 200);
  ListView1->AddColumn("Warning", 500);
  ListView1->SetAlign(alClient);
  ListView1->SetParent(this);

  SaveDialog = new TSaveDialog(this);
  SaveDialog->Filter = "Import warnings(*.log)|*.log";
  SaveDialog->DefaultExt = "log";
  SaveDialog->OverwritePrompt = true;

  OnShow = [this](TComponent&) { CentreCloseButton(); };
  OnResize = [this](TComponent&) { CentreCloseButton(); };
}

void TImpWarnForm::AddWarning(TImportWarningKind kind, const std::string& path, int32_t upid,
                              const std::string& message) {
  warnings_.push_back({kind, path, upid, message});
}

void TImpWarnForm::ShowWarnings() {
  ListView1->BeginUpdate();
  // Emptied first, because the rows are rebuilt from all stored messages and a second call would
  // otherwise list them twice.
  ListView1->Clear();
  for (const TImpWarnItem& warning : warnings_) {
    TListItem* row = ListView1->Add();
    row->SetCaption(ImportLogUPID(warning.UPID));
    row->AddSubItem(warning.Path);
    row->AddSubItem(warning.Message);
    row->SetImageIndex(KindImage(warning.Kind));
  }
  ListView1->EndUpdate();
}

bool TImpWarnForm::SaveLog(bool ask) {
  // Read once, so that the time in the automatic file name and the one in the log's heading agree.
  // With ask set it is the moment before the dialog opens.
  const TLocalTime now = Clock();
  std::string name;
  if (ask) {
    SaveDialog->SetFileName("");
    if (!SaveDialog->Execute()) return false;
    name = ProgramPath(SaveDialog->FileName());
  }
  try {
    if (!ask) {
      // In the time format nn stands for the minutes: 14:07:09 on 5 March 2024 gives
      // "ImpLog_20240305_140709.log". LogFolder is called inside the try so that its exceptions,
      // too, end as a message and false.
      name = LogFolder() + "ImpLog_" + FormatDateTime("yyyymmdd", now) + "_" +
             FormatDateTime("hhnnss", now) + ".log";
    }
    WriteLog(name, now);
  } catch (const Exception& e) {
    ShowMessage(e.Message());
    return false;
  }
  return true;
}

std::string TImpWarnForm::LogFolder() {
  const std::string& data_folder = RequireApplication().DataFolder();
  if (data_folder.empty()) throw Exception("The import log has no per-user data folder to go to.");
  const std::string folder = data_folder + "LOG\\";
  std::error_code error;
  // The overload with an error code reports a failure without throwing a filesystem_error; the
  // Exception raised below is the type SaveLog catches. A folder that exists already is no error.
  std::filesystem::create_directories(LinuxPath(folder), error);
  if (error) {
    throw Exception("The folder of the import log '" + LinuxPath(folder) +
                    "' could not be made: " + error.message());
  }
  return folder;
}

void TImpWarnForm::WriteLog(const std::string& program_path, const TLocalTime& now) {
  TStrings lines;
  lines.Add("Date: " + FormatDateTime("dd.mm.yyyy", now));
  lines.Add("Time: " + FormatDateTime("hh:nn:ss", now));
  lines.Add("Configuration File Name: " + FileName);
  lines.Add("");
  if (!warnings_.empty()) {
    lines.Add("Type of Message, UPID, Path, Message");
    lines.Add("");
    for (const TImpWarnItem& warning : warnings_) {
      lines.Add(std::string(KindWord(warning.Kind)) + ImportLogUPID(warning.UPID) + ", " +
                warning.Path + ", " + warning.Message);
    }
  }
  lines.SaveToFile(LinuxPath(program_path));
  // Set after the file is written: the heading above still needs the old value, and a save that
  // raises leaves it unchanged.
  FileName = program_path;
}

void TImpWarnForm::CentreCloseButton() {
  // Moves the button sideways only. With a panel 828 wide and a button 75 wide, the integer
  // divisions give 414 - 37 = 377.
  Button1->SetBounds(Panel1->ClientWidth() / 2 - Button1->Width() / 2, Button1->Top(),
                     Button1->Width(), Button1->Height());
}

}  // namespace tav
