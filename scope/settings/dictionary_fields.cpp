/*
 * Finds nested dictionaries and adds typed values to a settings dictionary. Each Add function
 * wraps its C++ value in a new script object of the matching type and hands that to AddObject,
 * which decides whether the key is acceptable.
 */
#include "scope/settings/dictionary_fields.h"

#include "runtime/objects/ref_obj.h"
#include "script/values/sl_boolean.h"
#include "script/values/sl_double.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"

namespace tav {

const TSLNamedCollection* DictionaryField(const TSLNamedCollection& dictionary, const char* key) {
  if (!dictionary.Exists(key)) return nullptr;
  return &As<TSLNamedCollection>(dictionary.GetObjWithName(key));
}

void AddString(TSLNamedCollection& dictionary, const char* key, const std::string& value) {
  // The temporary reference holds the new object until AddObject has returned.
  dictionary.AddObject(key, MakeRef<TSLString>(value).Get());
}

void AddInteger(TSLNamedCollection& dictionary, const char* key, int64_t value) {
  dictionary.AddObject(key, MakeRef<TSLLongint>(value).Get());
}

void AddReal(TSLNamedCollection& dictionary, const char* key, double value) {
  dictionary.AddObject(key, MakeRef<TSLDouble>(value).Get());
}

void AddBoolean(TSLNamedCollection& dictionary, const char* key, bool value) {
  dictionary.AddObject(key, MakeRef<TSLBoolean>(value).Get());
}

}  // namespace tav
