// Fuzz target: any bytes as an archive file. Opening fails with a program exception or gives
// entries, each of which decodes or fails with one. Written again, the archive opens with the same
// entries in the same order, and an entry that was not decoded keeps its bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_entry.h"
#include "script/storage/storage_manager.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

// A folder of the fuzzer's own, in memory where the system has a folder for that.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    const std::filesystem::path path = base / ("archive_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct TStoredEntry {
  std::string name;
  bool decoded;
  std::string bytes;  // the data as stored
};

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string file = Folder() + "/T.sla";
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  TStorageManager manager(ProgramPath(Folder() + "/"));
  StorageManager = &manager;

  std::vector<TStoredEntry> entries;
  std::vector<TRef<TSLObject>> values;
  bool written = false;
  try {
    const auto archive = MakeRef<TSLArchive>(ProgramPath(file), size % 2 == 0);
    for (int32_t i = 0; i < archive->GetCount(); ++i) {
      TSLArchiveEntry& entry = *archive->GetEntryAtIndex(i);
      entries.push_back(
          {entry.GetName(), i % 2 == 0, bytes.substr(entry.DataPosition(), entry.DataSize())});
      if (!entries.back().decoded) continue;
      try {
        values.emplace_back(entry.GetData());
      } catch (const Exception&) {
        entries.back().decoded = false;  // still to decode, so copied as it is
      }
    }
    archive->Write();
    written = true;
  } catch (const Exception&) {
    // Not an archive, or a value the text form cannot hold.
  }

  if (written) {
    const std::string rewritten = ReadFile(file);
    const auto again = MakeRef<TSLArchive>(ProgramPath(file), false);
    Check(again->GetCount() == static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
      const TSLArchiveEntry& entry = *again->GetEntryAtIndex(static_cast<int32_t>(i));
      Check(entry.GetName() == entries[i].name);
      if (!entries[i].decoded)
        Check(rewritten.substr(entry.DataPosition(), entry.DataSize()) == entries[i].bytes);
    }
  }
  for (const TRef<TSLObject>& value : values) test::BreakCycles(value.Get());
  StorageManager = nullptr;
  return 0;
}
