/*
 * Reads one script value from a file and writes one back, using the decoder, encoder and ID table
 * of the current storage manager. Open or OpenForWrite has to come first, since both run Prepare,
 * which sets the name and access that Read and Write depend on. Read works on the file object made
 * there, while Write builds a second one for a temporary file and renames that over the real one.
 */
#include "script/storage/sl_file_storage_object.h"

#include <cstdio>

#include "runtime/exception.h"
#include "runtime/temporary_name.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "script/text/sl_crypt_file.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/text/sl_stream_decoder.h"
#include "script/text/sl_stream_encoder.h"
#include "script/storage/storage_manager.h"

namespace tav {

namespace {
// Switches the cipher off and closes the file read when it goes, whatever happened.
class TReading {
 public:
  explicit TReading(TSLCryptFile& file) : file_(file) {}
  // Also runs while an exception from decoding passes through Read, when a second exception
  // leaving the destructor would end the program.
  ~TReading() {
    file_.SetCipherOn(false);
    try {
      file_.Close();
    } catch (const Exception&) {
      // Nothing was written, so nothing is lost.
    }
  }
  TReading(const TReading&) = delete;
  TReading& operator=(const TReading&) = delete;

 private:
  TSLCryptFile& file_;
};
}  // namespace

void TSLFileStorageObject::Prepare(const std::string& name, TStorageAccess access,
                                   bool with_debug_info) {
  if (file_)
    throw Exception(Format("%s error: file storage object already initialized", ClassName()));
  name_ = name;
  access_ = access;
  with_debug_info_ = with_debug_info;
  file_ = MakeRef<TSLCryptFile>();
  file_->SetFileName(name);
  file_->SetStorageName(name);
  // A name registered earlier keeps its ID and its last value here; that value is replaced only
  // once Read has decoded a new one.
  storage_id_ = CurrentStorageManager().StorageIDs().AddID(name, nullptr);
  file_->SetStorageID(storage_id_);
}

void TSLFileStorageObject::Open(const std::string& name, TStorageAccess access,
                                bool with_debug_info) {
  Prepare(name, access, with_debug_info);
  Read();
}

void TSLFileStorageObject::OpenForWrite(const std::string& name) { Prepare(name, saWrite, false); }

void TSLFileStorageObject::Read() {
  if (access_ == saWrite) {
    throw Exception(
        Format("%s.Read: storage object '%s' was opened as write only", ClassName(), GetName()));
  }
  TStorageManager& manager = CurrentStorageManager();
  file_->Open(access_);
  // Declared after Open has succeeded and before the reader, so the reader's reference goes first
  // and the file is closed after it.
  TReading reading(*file_);
  format_ = file_->BeginReadingText();
  auto reader = MakeRef<TSLLookaheadStream>(file_.Get());
  // Assigned only when Decode has returned, so a text that fails to decode changes neither data_
  // nor the value in the ID table.
  data_ = manager.Decoder().Decode(*reader, with_debug_info_);
  manager.StorageIDs().SetData(storage_id_, data_.Get());
  format_ = sfASCII;
}

void TSLFileStorageObject::Write() {
  if (access_ == saRead) {
    throw Exception(
        Format("%s.Write: storage object '%s' was opened as read only", ClassName(), GetName()));
  }
  const std::string temporary_name = TemporaryNameFor(name_);
  auto temporary = MakeRef<TSLCryptFile>();
  temporary->SetFileName(temporary_name);
  temporary->Rewrite();
  try {
    temporary->BeginWritingText(format_);
    CurrentStorageManager().Encoder().Encode(*temporary, data_.Get());
    temporary->SetCipherOn(false);
    temporary->Close();
    // The rename comes after Close, so an error in encoding or closing is raised while the old
    // file is still in place.
    if (std::rename(LinuxPath(temporary_name).c_str(), LinuxPath(name_).c_str()) != 0)
      throw Exception(Format("%s.Write: file '%s' couldn't be replaced", ClassName(), name_));
  } catch (...) {
    temporary = nullptr;  // closed, whatever it holds
    std::remove(LinuxPath(temporary_name).c_str());
    throw;
  }
}

}  // namespace tav
