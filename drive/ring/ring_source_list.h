#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

// The sources of a ring service's entries, in the order the drive's modules list them.
template <class TSource>
class TRingSourceList {
 public:
  // Adds the sources of one "MessageSources" array.
  void Add(const TSLArray& sources) {
    for (int32_t i = 0; i < sources.GetCount(); ++i) {
      sources_.push_back(std::make_unique<TSource>(As<TSLDictionary>(sources.GetObjAtIndex(i))));
    }
  }

  int32_t Count() const { return static_cast<int32_t>(sources_.size()); }

  // A bad index raises "<owner>.SourceAtIndex: Index out of bound.".
  const TSource& At(int32_t index, const std::string& owner) const {
    if (index < 0 || index >= Count()) {
      throw Exception(owner + ".SourceAtIndex: Index out of bound.");
    }
    return *sources_[static_cast<size_t>(index)];
  }

  // The first source of that ID, nullptr without one.
  const TSource* FindByID(uint32_t id) const {
    for (const auto& source : sources_) {
      if (source->SourceID == id) return source.get();
    }
    return nullptr;
  }

  // The record of a stored entry: in the first source of its source caption, the last
  // enumeration holding its caption.
  const TSLDictionary* FindRecord(const std::string& source_caption,
                                  const std::string& caption) const {
    for (const auto& source : sources_) {
      if (source->Caption == source_caption) return source->FindRecordByCaption(caption);
    }
    return nullptr;
  }

  auto begin() const { return sources_.begin(); }
  auto end() const { return sources_.end(); }

 private:
  std::vector<std::unique_ptr<TSource>> sources_;
};

}  // namespace tav
