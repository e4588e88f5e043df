/*
 * Drives one loader client from a small form: Connect links it to the service of the named device,
 * Load opens the file and starts a job, and LoaderStep then runs once per call of the service. The
 * open file, its reader and the record buffer live in the form across these calls; EndJob or the
 * loss of the service lets the file go.
 */
#include "tools/loader/loader_test_form.h"

#include "device/devices/device_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "tools/loader/loader_service.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {

TLoaderTestForm::TLoaderTestForm(TComponent* owner, TDeviceManager& devices)
    : TForm(owner), devices_(devices) {
  SetName("LoaderTestForm");
  SetCaption("Loader Test");
  SetBorderStyle(bsDialog);
  SetClientSize(457, 122);

  Label1 = new TLabel(this);
  Label1->SetCaption("Device:");
  Label1->SetBounds(16, 20, 60, 13);
  Label1->SetParent(this);

  Edit1 = new TEdit(this);
  Edit1->SetText("RUV1");
  Edit1->SetBounds(88, 16, 265, 21);
  Edit1->SetParent(this);

  BtConnect = new TButton(this);
  BtConnect->SetCaption("Connect");
  BtConnect->SetBounds(368, 14, 75, 25);
  BtConnect->OnClick = [this](TComponent&) { BtConnectClick(); };
  BtConnect->SetParent(this);

  Label2 = new TLabel(this);
  Label2->SetCaption("File Name:");
  Label2->SetBounds(16, 52, 64, 13);
  Label2->SetParent(this);

  EdFileName = new TEdit(this);
  EdFileName->SetBounds(88, 48, 265, 21);
  EdFileName->SetParent(this);

  BtBrowse = new TButton(this);
  BtBrowse->SetCaption("Browse...");
  BtBrowse->SetBounds(368, 46, 75, 25);
  BtBrowse->OnClick = [this](TComponent&) { BtBrowseClick(); };
  BtBrowse->SetParent(this);

  BtLoad = new TButton(this);
  BtLoad->SetCaption("Load");
  BtLoad->SetEnabled(false);
  BtLoad->SetBounds(368, 84, 75, 25);
  BtLoad->OnClick = [this](TComponent&) { BtLoadClick(); };
  BtLoad->SetParent(this);

  OpenDialog = new TOpenDialog(this);
  OpenDialog->DefaultExt = "h86";
  OpenDialog->Filter = "Hex-File (*.h86)|*.h86|all files (*.*)|*.*";
}

TLoaderTestForm::~TLoaderTestForm() = default;

void TLoaderTestForm::BtConnectClick() {
  if (!client_) {
    client_ = std::make_unique<TLoaderClient>();
    client_->OnDisconnect = [this](TLoaderClient&) { Disconnected(); };
  }
  // The reference cast throws std::bad_cast on another type, before the client is linked or the
  // buttons change.
  auto& service =
      dynamic_cast<TLoaderService&>(devices_.GetDeviceService(Edit1->Text(), "LoaderService"));
  client_->Connect(service);
  BtConnect->SetEnabled(false);
  BtLoad->SetEnabled(true);
}

void TLoaderTestForm::BtBrowseClick() {
  if (OpenDialog->Execute()) EdFileName->SetText(OpenDialog->FileName());
}

void TLoaderTestForm::BtLoadClick() {
  const std::string path = EdFileName->Text();
  if (!FileExists(path)) throw Exception(Format("file with name '%s' doesn't exist", path.c_str()));
  // Checked before file_ is touched, since a job in hand still reads from it.
  if (!client_ || client_->State() != lcIdle) {
    RequireApplication().Desktop().Beep();
    return;
  }
  // Opened at its end so that tellg gives the size; binary keeps that size comparable with the
  // reader's byte count.
  file_ = std::ifstream(LinuxPath(path), std::ios::binary | std::ios::ate);
  if (!file_) throw Exception(Format("file with name '%s' can't be opened", path.c_str()));
  file_size_ = static_cast<uint64_t>(file_.tellg());
  file_.seekg(0);
  reader_ = std::make_unique<THexRecordReader>(file_);
  client_->SetCaption("Load Hex-File");
  plugin_selected_ = false;
  client_->Execute([this](TLoaderClient& client) { LoaderStep(client); });
  // In time for the first line, as Execute only queues the job and the task calls LoaderStep
  // later.
  line_number_ = 1;
}

void TLoaderTestForm::LoaderStep(TLoaderClient& client) {
  if (client.AbortRequest()) {
    client.Abort();
    return EndJob("file loading aborted by user.");
  }
  // Selected once per job: after the first record the plug-in is open, and a second SetPlugin
  // would raise.
  if (!plugin_selected_) {
    client.SetPlugin("WriteFlash");
    plugin_selected_ = true;
  }
  THexRecordKind kind;
  // Extended address records give no command, and a callback without one fails the job, so they
  // are passed over within the same call.
  do {
    kind = reader_->Next();
    client.SetActionText("Line Nr. " + std::to_string(line_number_++));
    // The end record's line end may stay unread.
    const bool whole = kind == THexRecordKind::End || file_size_ == 0;
    // 1500 of 6000 bytes read give 150000 / 6000 = 25; an empty file skips the division.
    client.SetProgress(whole ? 100 : static_cast<int32_t>(reader_->BytesRead() * 100 / file_size_));
  } while (kind == THexRecordKind::ExtendedAddress);
  switch (kind) {
    case THexRecordKind::Data:
      record_ = reader_->Bytes();
      // last stays false because the end shows only with the end record; Finish then closes the
      // plug-in.
      client.SetData(reader_->Address(), record_.data(), false, static_cast<uint32_t>(record_.size()));
      break;
    case THexRecordKind::End:
      client.Finish();
      EndJob("file successfully loaded.");
      break;
    default:
      client.Abort();
      EndJob("format error in hex file.");
      break;
  }
}

void TLoaderTestForm::EndJob(const std::string& log_line) {
  reader_.reset();
  file_.close();
  client_->AddLogText(log_line);
}

// No log line here: the client is no longer current, so AddLogText would raise.
void TLoaderTestForm::Disconnected() {
  reader_.reset();
  file_.close();
  BtConnect->SetEnabled(true);
  BtLoad->SetEnabled(false);
}

}  // namespace tav
