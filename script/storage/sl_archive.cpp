/*
 * Loads the entry headers of an archive into a dictionary keyed by name, and writes all entries
 * out again as a new file. ReadEntries hops from header to header, and the entries share the open
 * file to fetch their data later. Write builds a complete temporary file, puts it in the archive's
 * place and then points each entry at it. Adding or removing entries touches only the dictionary
 * until Write runs.
 */
#include "script/storage/sl_archive.h"

#include <cstdio>

#include "runtime/exception.h"
#include "runtime/temporary_name.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "script/paths/replace_file_keep_backup.h"
#include "script/storage/sl_archive_entry.h"
#include "script/text/sl_crypt_file.h"

namespace tav {

TSLArchive::TSLArchive(std::string file_name, bool debug_info)
    : file_name_(std::move(file_name)),
      entries_(MakeRef<TSLDictionary>()),
      debug_info_(debug_info) {
  if (file_name_.empty()) throw Exception("Tried to open archive with empty filename");
  if (!FileExists(file_name_)) return;
  read_file_ = MakeRef<TSLCryptFile>();
  read_file_->SetFileName(file_name_);
  read_file_->Open(saRead);
  ReadEntries();
  exists_ = true;
}

TSLArchive::~TSLArchive() {
  // The members are still alive here, so the callback may look at the entries, but it must not
  // keep a reference: the archive is gone soon after it returns.
  if (OnDestroy) OnDestroy(*this);
}

void TSLArchive::ReadEntries() {
  const int64_t size = read_file_->GetSize();
  while (read_file_->GetPosition() < size) {
    const TRef<TSLArchiveEntry> entry = TSLArchiveEntry::CreateFromStream(*this, read_file_.Get());
    if (HasEntry(entry->GetName())) {
      throw Exception(Format("%s.AddObject: object with name '%s' already exists in archive '%s'",
                             entries_->ClassName(), entry->GetName(), file_name_));
    }
    entries_->AddObject(entry->GetName(), entry.Get());
    // The next header starts right behind this entry's data. With a header at 0, a name of 4
    // bytes, no extra bytes and 10 bytes of data, the data lies at 26 and the next header at 36.
    read_file_->Seek(entry->DataPosition() + entry->DataSize());
  }
}

TSLArchiveEntry* TSLArchive::GetEntryAtIndex(int32_t index) const {
  return static_cast<TSLArchiveEntry*>(entries_->GetObjAtIndex(index));
}

TSLArchiveEntry* TSLArchive::GetEntry(const std::string& name) const {
  return static_cast<TSLArchiveEntry*>(entries_->GetObjWithName(name));
}

void TSLArchive::AddEntry(TSLArchiveEntry* entry) { entries_->AddObject(entry->GetName(), entry); }

void TSLArchive::RemoveEntryAtIndex(int32_t index) {
  entries_->RemoveObjWithName(entries_->GetNameAtIndex(index));
}

void TSLArchive::Write() {
  // Entries not yet decoded are copied out of the old file while the new one is written, so the
  // two must be different files.
  const std::string target_name = TemporaryNameFor(file_name_);
  auto target = MakeRef<TSLCryptFile>();
  target->SetFileName(target_name);
  target->Rewrite();
  try {
    WriteEntries(*target);
    target->Close();
  } catch (...) {
    // What was written is incomplete: it goes, and the archive stays as it was.
    target = nullptr;
    std::remove(LinuxPath(target_name).c_str());
    throw;
  }
  // On a first write there is no file to back up, and a plain rename is enough.
  const bool replaced = FileExists(file_name_) ? ReplaceFileKeepBackup(target_name, file_name_)
                                               : std::rename(LinuxPath(target_name).c_str(),
                                                             LinuxPath(file_name_).c_str()) == 0;
  if (!replaced) {
    throw Exception(
        Format("%s.Write: error while writing into archive;could not replace file '%s' with '%s'",
               ClassName(), file_name_, target_name));
  }
  exists_ = true;
  auto written = MakeRef<TSLCryptFile>();
  written->SetFileName(file_name_);
  written->Open(saRead);
  read_file_ = written;
  // Done only once the new file is in place: until then the entries keep their old file and
  // positions, so a failed write leaves them readable.
  for (int32_t i = 0; i < GetCount(); ++i) GetEntryAtIndex(i)->ReadFromWritten(written.Get());
}

void TSLArchive::WriteEntries(TSLCryptFile& file) {
  for (int32_t i = 0; i < GetCount(); ++i) GetEntryAtIndex(i)->WriteTo(file);
}

}  // namespace tav
