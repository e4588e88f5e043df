#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TSLArray;

// The curve type file, read once for the curve manager and the generators that take their
// definitions from it: "CurveTypeArray" holds the curve types, "WizardTypeArray" the generator
// definitions. A file that cannot be read, and each of the two keys that is missing or not an
// array (or, for the definitions, holds an element that is no dictionary with a text "Name"),
// is shown in a message box once, however many readers ask.
class TCurveTypeFile {
 public:
  // Reads the file through the storage manager.
  explicit TCurveTypeFile(const std::string& file_name);
  // The file's contents as read.
  explicit TCurveTypeFile(TSLObject* contents);

  // "CurveTypeArray", or nullptr when it fails.
  const TSLArray* CurveTypeArray() { return Array("CurveTypeArray", nullptr); }
  // The definition whose "Name" is name (the last of several, letter case counting), or
  // nullptr.
  const TSLDictionary* WizardDefinition(const std::string& name);

 private:
  void Take(TSLObject* contents);
  // The array under key whose elements pass the check, or nullptr.
  const TSLArray* Array(const std::string& key,
                        const std::function<void(const TSLObject* element)>& check);

  TRef<TSLDictionary> root_;  // none when the file failed
  std::vector<std::string> failed_keys_;
};

}  // namespace tav
