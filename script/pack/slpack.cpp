// slpack ARCHIVE FILE...: writes the archive file anew with one entry per file, named like the
// file and holding the value of its script text. The build lays out the program's archives
// with it from the text kept in the sources. Exit status 1 with the error when a file does not
// decode or the archive cannot be written, 2 for wrong arguments.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "script/paths/program_path.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_entry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"

int main(int argc, char** argv) {
  using namespace tav;
  if (argc < 3) {
    std::fprintf(stderr, "usage: slpack ARCHIVE FILE...\n");
    return 2;
  }
  const std::filesystem::path archive_file = argv[1];
  try {
    CreateStorageManager();
    const std::unique_ptr<TStorageManager> storage(StorageManager);
    std::filesystem::remove(archive_file);
    const auto archive = MakeRef<TSLArchive>(ProgramPath(archive_file.string()), false);
    for (int i = 2; i < argc; ++i) {
      const std::filesystem::path file = argv[i];
      const auto entry = MakeRef<TSLArchiveEntry>(*archive, file.filename().string());
      entry->SetData(storage->GetObjectForReading(ProgramPath(file.string()))->GetData());
      archive->AddEntry(entry.Get());
    }
    archive->Write();
    StorageManager = nullptr;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "slpack: %s: %s\n", archive_file.c_str(), e.what());
    return 1;
  }
  return 0;
}
