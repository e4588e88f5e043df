#include "script/storage/sl_archive_storage_object.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/storage/archive_manager.h"
#include "script/storage/sl_archive_entry.h"

namespace tav {

void TSLArchiveStorageObject::Open(const std::string& name, const std::string& archive_file,
                                   const std::string& entry_name, bool debug_info) {
  if (archive_)
    throw Exception(Format("%s error: archive storage object already initialized", ClassName()));
  TRef<TSLArchive> archive = ArchiveManager.OpenArchive(archive_file, debug_info);
  if (!archive->HasEntry(entry_name))
    archive->AddEntry(MakeRef<TSLArchiveEntry>(*archive, entry_name).Get());
  archive_ = archive;
  entry_name_ = entry_name;
  storage_name_ = name;
}

TSLArchiveEntry& TSLArchiveStorageObject::Entry(const char* operation) const {
  if (!archive_) throw Exception(Format("%s.%s: object not initialized", ClassName(), operation));
  return *archive_->GetEntry(entry_name_);
}

TStorageFormat TSLArchiveStorageObject::GetFormat() const { return Entry("GetFormat").GetFormat(); }

void TSLArchiveStorageObject::SetFormat(TStorageFormat format) {
  Entry("SetFormat").SetFormat(format);
}

TSLObject* TSLArchiveStorageObject::GetData() { return Entry("GetData").GetData(); }

void TSLArchiveStorageObject::SetData(TSLObject* value) { Entry("SetData").SetData(value); }

void TSLArchiveStorageObject::Read() { Entry("Read"); }

void TSLArchiveStorageObject::Write() {
  Entry("Write");
  archive_->Write();
}

}  // namespace tav
