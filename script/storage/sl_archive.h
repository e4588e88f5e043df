#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/text/sl_crypt_file.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_object.h"

namespace tav {

class TSLArchiveEntry;

// An archive file: named entries back to back, with no header, directory or trailer. Opening
// reads the entries' headers only and keeps the file open for reading, so that each entry's
// value is decoded when it is first asked for. Write writes every entry to a temporary file that
// then replaces the archive, whose previous content stays beside it with the extension ".bak".
// Entry names compare without regard to case.
class TSLArchive final : public TSLObject {
 public:
  // A missing file is an empty archive; an empty name raises "Tried to open archive with empty
  // filename"; a file that is not an archive raises a message that names it.
  // Entries are decoded with element positions when debug_info is set.
  TSLArchive(std::string file_name, bool debug_info);
  ~TSLArchive() override;

  const std::string& FileName() const { return file_name_; }
  bool Exists() const { return exists_; }  // the file existed at opening or has been written
  bool DebugInfo() const { return debug_info_; }

  int32_t GetCount() const { return entries_->GetCount(); }
  TSLArchiveEntry* GetEntryAtIndex(int32_t index) const;
  TSLArchiveEntry* GetEntry(const std::string& name) const;  // a missing name raises
  bool HasEntry(const std::string& name) const { return entries_->Exists(name); }
  int32_t GetIndexOfName(const std::string& name) const { return entries_->IndexOf(name); }
  void AddEntry(TSLArchiveEntry* entry);  // a name already there raises
  void RemoveEntryAtIndex(int32_t index);
  void RemoveEntryWithName(const std::string& name) { entries_->RemoveObject(name); }
  void Clear() { entries_->Clear(); }

  // On failure the archive file and this archive stay as they were.
  void Write();

  // Called when the archive is destroyed.
  std::function<void(TSLArchive&)> OnDestroy;

 private:
  void ReadEntries();
  void WriteEntries(TSLCryptFile& file);

  TRef<TSLCryptFile> read_file_;  // none while the file does not exist
  std::string file_name_;
  bool exists_ = false;
  TRef<TSLDictionary> entries_;
  bool debug_info_;
};

}  // namespace tav
