/*
 * Shares open archives through a map from full file name to a bare pointer. Each listed archive
 * calls back on its destruction, which removes its entry before the pointer can dangle.
 */
#include "script/storage/archive_manager.h"

#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "script/paths/storage_path.h"

namespace tav {

// Never destroyed, so that archives that outlive everything else can still leave the list.
TArchiveManager& ArchiveManager = *new TArchiveManager;

bool TArchiveManager::TNameLess::operator()(const std::string& a, const std::string& b) const {
  return CompareText(a, b) < 0;
}

TRef<TSLArchive> TArchiveManager::OpenArchive(const std::string& file_name, bool debug_info) {
  const std::string path = ProgramPath(file_name);
  // A relative name is made absolute before the lookup, so that its key still means the same file
  // after the current folder changes.
  const std::string full_name =
      path.empty() || IsAbsolutePath(path) ? path : CurrentFolder() + "\\" + path;
  const auto found = archives_.find(full_name);
  if (found != archives_.end()) return found->second;
  auto archive = MakeRef<TSLArchive>(full_name, debug_info);
  archive->OnDestroy = [this](TSLArchive& destroyed) { ArchiveDestroy(destroyed); };
  archives_.emplace(full_name, archive.Get());
  return archive;
}

void TArchiveManager::ArchiveDestroy(TSLArchive& archive) {
  const auto found = archives_.find(archive.FileName());
  // The pointer is compared too, so that an archive removes no entry but its own.
  if (found != archives_.end() && found->second == &archive) archives_.erase(found);
}

}  // namespace tav
