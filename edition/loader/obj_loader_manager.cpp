/*
 * Finds the storage path of the script that writes objects of a given type, in a table read from
 * storage. LoadInfo fills the table and keeps the error text when the read fails. GetObjWriter
 * searches the table and adds that text to its own error, so a later lookup still tells why there
 * is no table. Loaders made here are handed a reference to this manager.
 */
#include "edition/loader/obj_loader_manager.h"

#include "edition/loader/object_loader.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/values/sl_string.h"

namespace tav {

TObjLoaderManager* ObjLoaderManager = nullptr;

TObjLoaderManager::TObjLoaderManager() = default;
TObjLoaderManager::~TObjLoaderManager() = default;

void TObjLoaderManager::LoadInfo(const std::string& path) {
  // Dropping the old table first means that a failed read leaves no outdated writers to be found.
  info_ = nullptr;
  load_failure_.clear();
  try {
    const TRef<TSLObject> stored = CurrentStorageManager().GetObjectForReading(path)->GetData();
    info_ = &As<TSLDictionary>(stored.Get());
  } catch (const Exception& e) {
    load_failure_ = path + ": " + e.Message();
    throw;
  }
}

std::unique_ptr<TObjectLoader> TObjLoaderManager::CreateLoader() {
  return std::make_unique<TObjectLoader>(*this);
}

std::string TObjLoaderManager::GetObjWriter(const std::string& obj_type) const {
  if (info_ && info_->Exists("ObjWriters") && Is<TSLArray>(info_->GetObjWithName("ObjWriters"))) {
    const auto& writers = As<TSLArray>(info_->GetObjWithName("ObjWriters"));
    for (int32_t i = 0; i < writers.GetCount(); ++i) {
      const auto* writer = dynamic_cast<const TSLDictionary*>(writers.GetObjAtIndex(i));
      // An incomplete entry is passed over instead of ending the search, so a complete one for the
      // same type further down is still found.
      if (!writer || !writer->Exists("ObjType") || !writer->Exists("Name")) continue;
      if (!Is<TSLString>(writer->GetObjWithName("ObjType")) ||
          !Is<TSLString>(writer->GetObjWithName("Name"))) {
        continue;
      }
      if (writer->GetString("ObjType") == obj_type) return writer->GetString("Name");
    }
  }
  if (!load_failure_.empty()) {
    throw Exception("ObjsWriter does not exists. (" + load_failure_ + ")");
  }
  throw Exception("ObjsWriter does not exists.");
}

}  // namespace tav
