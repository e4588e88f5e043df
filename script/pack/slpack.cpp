// slpack ARCHIVE FILE...: writes the archive file anew with one entry per file, named like the
// file and holding its script text as it is, comments and lines kept, so that an error in a
// shipped script names the line of its source. The build lays out the program's archives with it
// from the text kept in the sources. Exit status 1 with the error when a file cannot be read or
// does not decode or the archive cannot be written, 2 for wrong arguments.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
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
      std::ifstream source(file, std::ios::binary);
      if (!source) throw std::runtime_error(file.string() + " cannot be read");
      const std::string text{std::istreambuf_iterator<char>(source),
                             std::istreambuf_iterator<char>()};
      const auto entry = MakeRef<TSLArchiveEntry>(*archive, file.filename().string());
      entry->SetText(text);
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
