/*
 * Creates and removes the global storage manager around a test and builds the bytes of an archive
 * entry. The constructor changes to the "work" folder before it creates the manager, and the
 * destructor deletes the manager before it changes back.
 */
#include "tests/script/storage_test_support.h"

#include <filesystem>

#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"

namespace tav::test {

namespace {
// Lowest byte first: 10 in 2 bytes becomes 0A 00. The size may be at most 8, as the shift must
// stay below 64 bits.
std::string LittleEndian(uint64_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
  return bytes;
}
}  // namespace

TStorageSetup::TStorageSetup() : previous_folder_(std::filesystem::current_path()) {
  std::filesystem::create_directories(folder.Path("prog"));
  std::filesystem::create_directories(folder.Path("work"));
  std::filesystem::current_path(folder.Path("work"));
  CreateStorageManager(PathOf("prog/"));
}

TStorageSetup::~TStorageSetup() {
  delete StorageManager;
  StorageManager = nullptr;
  // The folder member is destroyed after this body, so the process has left the temporary folder
  // by then.
  std::filesystem::current_path(previous_folder_);
}

std::string TStorageSetup::PathOf(const std::string& name) const {
  return ProgramPath(folder.Path(name));
}

std::string EntryBytes(const std::string& name, const std::string& data, const std::string& extra) {
  // The three sizes come before the name, the extra bytes and the data. For the name "a", the data
  // "xyz" and no extra, that is 22 bytes of header and 26 in total.
  return LittleEndian(0x4414C53, 8) + LittleEndian(10, 2) + LittleEndian(data.size(), 8) +
         LittleEndian(name.size(), 2) + LittleEndian(extra.size(), 2) + name + extra + data;
}

}  // namespace tav::test
