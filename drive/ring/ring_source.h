#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

// One source of a drive's ring entries: a dictionary of a module's "MessageSources" with its
// message definitions. Definitions of "MSGType" 13 are enumerations whose "EnumChildArray"
// records give an entry's text by its code ("Value").
class TRingSource {
 public:
  // Reads "Name", "Caption", "SourceID" and "MsgArr"; a missing key raises the dictionary's error.
  explicit TRingSource(const TSLDictionary& definition);
  virtual ~TRingSource() = default;

  int32_t MessageCount() const { return messages_->GetCount(); }
  // A bad index raises "<class>.Messages: Index out of bound.".
  const TSLDictionary& Messages(int32_t index) const;
  // The "EnumChildArray" of each leading enumeration, in order.
  void ForEachEnumeration(const std::function<void(const TSLArray& records)>& handle) const;
  // Every record of the leading enumerations, in order, until handle returns false.
  void ForEachEnumRecord(const std::function<bool(const TSLDictionary& record)>& handle) const;

  // The record of a stored entry's caption: in each leading enumeration the first record of that
  // "Caption", a later enumeration's replacing an earlier one; nullptr when none has it.
  const TSLDictionary* FindRecordByCaption(const std::string& caption) const;

  std::string Name;
  std::string Caption;
  uint32_t SourceID = 0;

 private:
  TRef<TSLArray> messages_;
};

class TErrorSource final : public TRingSource {
 public:
  using TRingSource::TRingSource;
};

class TMessageSource final : public TRingSource {
 public:
  using TRingSource::TRingSource;
};

}  // namespace tav
