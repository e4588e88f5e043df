#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "runtime/text/format.h"

namespace tav {

// Raises "String list does not allow duplicates".
[[noreturn]] void RaiseDuplicateName();
// Raises "List index out of bounds (<index>)".
[[noreturn]] void RaiseNameIndexOutOfBounds(int32_t index);

// Values kept sorted by their names, which compare without regard to case; each name occurs once.
// T is what the index holds: a pointer to an item kept elsewhere, or a std::unique_ptr when the
// index owns its items.
//   TNameIndex<std::unique_ptr<TFlag>> flags;
//   flags.Add("Ready", std::make_unique<TFlag>());  // "ready" next would raise
//   const int32_t index = flags.IndexOf("READY");  // 0
template <class T>
class TNameIndex {
 public:
  struct TEntry {
    std::string name;
    T value;
  };

  int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
  const std::string& Name(int32_t index) const { return Entry(index).name; }
  T& Value(int32_t index) { return entries_[Checked(index)].value; }
  const T& Value(int32_t index) const { return Entry(index).value; }

  // True when name is there; index is then its position, else where it would go.
  bool Find(const std::string& name, int32_t& index) const {
    size_t low = 0, high = entries_.size();
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      const int order = CompareText(entries_[middle].name, name);
      if (order == 0) {
        index = static_cast<int32_t>(middle);
        return true;
      }
      if (order < 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    index = static_cast<int32_t>(low);
    return false;
  }
  // The position of name, or -1.
  int32_t IndexOf(const std::string& name) const {
    int32_t index = 0;
    return Find(name, index) ? index : -1;
  }
  // Enters value under name and gives its position. A name already there raises the duplicate
  // error, and the index stays as it was (an owned value is freed).
  int32_t Add(const std::string& name, T value) {
    int32_t index = 0;
    if (Find(name, index)) RaiseDuplicateName();
    entries_.insert(entries_.begin() + index, TEntry{name, std::move(value)});
    return index;
  }
  void Delete(int32_t index) { entries_.erase(entries_.begin() + Checked(index)); }
  void Clear() { entries_.clear(); }

  // The entries in name order.
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  size_t Checked(int32_t index) const {
    if (index < 0 || index >= Count()) RaiseNameIndexOutOfBounds(index);
    return static_cast<size_t>(index);
  }
  const TEntry& Entry(int32_t index) const { return entries_[Checked(index)]; }

  std::vector<TEntry> entries_;
};

}  // namespace tav
