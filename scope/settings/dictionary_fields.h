#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

// The settings classes read each key only when the dictionary holds it; a value of another
// script type raises the dictionary's error.
inline void ReadField(const TSLNamedCollection& dictionary, const char* key, std::string& field) {
  if (dictionary.Exists(key)) field = dictionary.GetString(key);
}
inline void ReadField(const TSLNamedCollection& dictionary, const char* key, double& field) {
  if (dictionary.Exists(key)) field = dictionary.GetReal(key);
}
inline void ReadField(const TSLNamedCollection& dictionary, const char* key, bool& field) {
  if (dictionary.Exists(key)) field = dictionary.GetBoolean(key);
}
// An integer outside the field's type raises "<key> <value> out of range".
template <class TInt>
void ReadField(const TSLNamedCollection& dictionary, const char* key, TInt& field) {
  if (!dictionary.Exists(key)) return;
  const int64_t value = dictionary.GetInteger(key);
  if (value < static_cast<int64_t>(std::numeric_limits<TInt>::min()) ||
      (value > 0 &&
       static_cast<uint64_t>(value) > static_cast<uint64_t>(std::numeric_limits<TInt>::max()))) {
    throw Exception(Format("%s %lld out of range", key, static_cast<long long>(value)));
  }
  field = static_cast<TInt>(value);
}

// The dictionary under the key, nullptr without the key; a value of another type raises.
const TSLNamedCollection* DictionaryField(const TSLNamedCollection& dictionary, const char* key);

// Add the key with a value of its script type (integers 64-bit); a key that the dictionary holds
// already raises the dictionary's "AddObject" error.
void AddString(TSLNamedCollection& dictionary, const char* key, const std::string& value);
void AddInteger(TSLNamedCollection& dictionary, const char* key, int64_t value);
void AddReal(TSLNamedCollection& dictionary, const char* key, double value);
void AddBoolean(TSLNamedCollection& dictionary, const char* key, bool value);

}  // namespace tav
