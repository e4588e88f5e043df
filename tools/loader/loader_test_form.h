#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "tools/loader/hex_record_reader.h"
#include "tools/loader/loader_client.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"

namespace tav {

class TDeviceManager;

// "Loader Test": connects a loader client to the "LoaderService" of a named device and writes
// an Intel HEX file to the drive's flash with the "WriteFlash" plug-in, one record per call of
// the service. A file with a damaged record or without its end record ends the job through
// Abort, so none of the damaged record reaches the drive.
class TLoaderTestForm : public TForm {
 public:
  TLoaderTestForm(TComponent* owner, TDeviceManager& devices);
  ~TLoaderTestForm() override;

  TLabel* Label1;
  TLabel* Label2;
  TEdit* Edit1;
  TButton* BtConnect;
  TEdit* EdFileName;
  TButton* BtBrowse;
  TButton* BtLoad;
  TOpenDialog* OpenDialog;

  const TLoaderClient* Client() const { return client_.get(); }

 private:
  void BtConnectClick();
  void BtBrowseClick();
  void BtLoadClick();
  void LoaderStep(TLoaderClient& client);
  void EndJob(const std::string& log_line);
  void Disconnected();

  TDeviceManager& devices_;
  std::unique_ptr<TLoaderClient> client_;
  std::ifstream file_;
  std::unique_ptr<THexRecordReader> reader_;
  uint64_t file_size_ = 0;
  int32_t line_number_ = 0;
  bool plugin_selected_ = false;
  std::string record_;  // the bytes of the last data record, read by the service until the next call
};

}  // namespace tav
