/*
 * Gives access to the messages of one source definition and walks the records of its enumerations.
 * ForEachEnumeration hands over one record array at a time, and both the record walk and the
 * caption search are built on it.
 */
#include "drive/ring/ring_source.h"

#include <typeinfo>

#include "runtime/exception.h"
#include "runtime/objects/class_name.h"

namespace tav {

namespace {
constexpr int64_t kEnumeration = 13;
}  // namespace

TRingSource::TRingSource(const TSLDictionary& definition)
    : Name(definition.GetString("Name")),
      Caption(definition.GetString("Caption")),
      SourceID(static_cast<uint32_t>(definition.GetInteger("SourceID"))),
      messages_(&As<TSLArray>(definition.GetObjWithName("MsgArr"))) {}

const TSLDictionary& TRingSource::Messages(int32_t index) const {
  if (index < 0 || index >= MessageCount()) {
    throw Exception(ClassNameOf(typeid(*this)) + ".Messages: Index out of bound.");
  }
  return As<TSLDictionary>(messages_->GetObjAtIndex(index));
}

void TRingSource::ForEachEnumeration(
    const std::function<void(const TSLArray& records)>& handle) const {
  for (int32_t i = 0; i < MessageCount(); ++i) {
    const TSLDictionary& message = Messages(i);
    // The first message of another type, or without a type, ends the walk, so enumerations behind
    // it are not visited.
    if (!message.Exists("MSGType") || message.GetInteger("MSGType") != kEnumeration) return;
    handle(As<TSLArray>(message.GetObjWithName("EnumChildArray")));
  }
}

void TRingSource::ForEachEnumRecord(
    const std::function<bool(const TSLDictionary& record)>& handle) const {
  // Shared by all arrays of the walk: once handle returns false, later arrays are still passed in
  // but none of their records is handled.
  bool going = true;
  ForEachEnumeration([&](const TSLArray& records) {
    for (int32_t r = 0; going && r < records.GetCount(); ++r) {
      going = handle(As<TSLDictionary>(records.GetObjAtIndex(r)));
    }
  });
}

const TSLDictionary* TRingSource::FindRecordByCaption(const std::string& caption) const {
  const TSLDictionary* found = nullptr;
  ForEachEnumeration([&](const TSLArray& records) {
    for (int32_t r = 0; r < records.GetCount(); ++r) {
      const auto& record = As<TSLDictionary>(records.GetObjAtIndex(r));
      if (record.GetString("Caption") == caption) {
        found = &record;
        // Leaves only the current array. The walk goes on, so a match in a later enumeration
        // replaces this one; without a match the result is null.
        return;
      }
    }
  });
  return found;
}

}  // namespace tav
