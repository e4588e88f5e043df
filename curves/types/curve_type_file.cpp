/*
 * Holds the root dictionary of the curve type file and hands out its arrays on request, turning
 * each failure into one message and a nullptr.
 */
#include "curves/types/curve_type_file.h"

#include <algorithm>
#include <exception>

#include "runtime/show_message.h"
#include "script/composites/sl_array.h"
#include "script/storage/storage_manager.h"

namespace tav {

TCurveTypeFile::TCurveTypeFile(const std::string& file_name) {
  try {
    const TRef<TSLStorageObject> stored =
        CurrentStorageManager().GetObjectWithAccess(file_name, saRead);
    Take(stored->GetData());
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
  }
}

TCurveTypeFile::TCurveTypeFile(TSLObject* contents) {
  try {
    Take(contents);
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
  }
}

// If the contents are no dictionary, the cast raises before the assignment. The root then stays
// empty, and Array returns nullptr without a further message.
void TCurveTypeFile::Take(TSLObject* contents) { root_ = &As<TSLDictionary>(contents); }

const TSLDictionary* TCurveTypeFile::WizardDefinition(const std::string& name) {
  // The check reads "Name" only for the exception it may raise, so the loop below can read every
  // element without a handler of its own.
  const TSLArray* definitions = Array("WizardTypeArray", [](const TSLObject* element) {
    As<TSLDictionary>(element).GetString("Name");
  });
  const TSLDictionary* found = nullptr;
  for (int32_t i = 0; definitions && i < definitions->GetCount(); ++i) {
    const auto& definition = As<TSLDictionary>(definitions->GetObjAtIndex(i));
    if (definition.GetString("Name") == name) found = &definition;
  }
  return found;
}

const TSLArray* TCurveTypeFile::Array(
    const std::string& key, const std::function<void(const TSLObject* element)>& check) {
  // An empty root was reported by the constructor and a failed key by its first request, so both
  // end quietly here.
  if (!root_ || std::find(failed_keys_.begin(), failed_keys_.end(), key) != failed_keys_.end()) {
    return nullptr;
  }
  try {
    const auto& array = As<TSLArray>(root_->GetObjWithName(key));
    // Only failures are remembered: a good array is checked again at each request.
    for (int32_t i = 0; check && i < array.GetCount(); ++i) check(array.GetObjAtIndex(i));
    return &array;
  } catch (const std::exception& e) {
    failed_keys_.push_back(key);
    PostShowMessage(e.what());
    return nullptr;
  }
}

}  // namespace tav
