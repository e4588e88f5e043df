#include "data/config/configuration_file.h"

#include <filesystem>
#include <system_error>

#include "runtime/exception.h"
#include "runtime/text/text_lines.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/values/sl_longint.h"

namespace tav {

namespace {

// Why a file that cannot be read as script text is none; a decoder's message may span lines.
std::string ReadFailure(const std::string& file, const std::string& message) {
  std::error_code error;
  if (std::filesystem::file_size(LinuxPath(file), error) == 0 && !error) return "it is empty";
  return OneLine(message);
}

// Why the value read is no configuration's root; empty when it is one.
std::string RootFailure(const TSLObject* root) {
  if (!Is<TSLDictionary>(root)) return "it holds no dictionary";
  const auto& dictionary = *static_cast<const TSLDictionary*>(root);
  const TSLObject* info = dictionary.Exists("Info") ? dictionary.GetObjWithName("Info") : nullptr;
  if (!Is<TSLDictionary>(info)) return "it has no \"Info\" dictionary";
  const auto& fields = *static_cast<const TSLDictionary*>(info);
  if (!fields.Exists("Version") || !Is<TSLLongint>(fields.GetObjWithName("Version"))) {
    return "its \"Info\" gives no \"Version\" number";
  }
  return "";
}

}  // namespace

TRef<TSLDictionary> ReadConfigurationFile(const std::string& file) {
  TRef<TSLObject> root;
  std::string why;
  try {
    root = CurrentStorageManager().GetObjectForReading(file)->GetData();
    why = RootFailure(root.Get());
  } catch (const Exception& e) {
    why = ReadFailure(file, e.Message());
  }
  if (!why.empty()) throw Exception(file + " is not a configuration file: " + why);
  return TRef<TSLDictionary>(static_cast<TSLDictionary*>(root.Get()));
}

}  // namespace tav
