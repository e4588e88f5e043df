/*
 * Presents one archive entry as a storage object by forwarding to the entry of that name in an
 * archive it holds. Open has to come first; the operations on data and format then go through
 * Entry, so an entry removed meanwhile raises instead of leaving a stale pointer. Changes are made
 * in the archive object itself, so others holding it see them before Write.
 */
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
  // The members are set after the calls that can raise, so a failed Open leaves the object
  // unopened and it can be tried again.
  archive_ = archive;
  debug_info_ = debug_info;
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

TSLObject* TSLArchiveStorageObject::GetData() {
  TSLArchiveEntry& entry = Entry("GetData");
  if (!debug_info_ || archive_->DebugInfo()) return entry.GetData();
  // Made once and kept, so that repeated calls hand out the same object.
  if (!positioned_copy_) positioned_copy_ = entry.DecodeWithPositions();
  return positioned_copy_.Get();
}

void TSLArchiveStorageObject::SetData(TSLObject* value) {
  Entry("SetData").SetData(value);
  // A copy of the previous value would otherwise still be handed out by GetData.
  positioned_copy_ = nullptr;
}

void TSLArchiveStorageObject::Read() { Entry("Read"); }

void TSLArchiveStorageObject::Write() {
  // Called for its checks alone: it raises before the archive is written when there is no archive
  // or no such entry.
  Entry("Write");
  archive_->Write();
}

}  // namespace tav
