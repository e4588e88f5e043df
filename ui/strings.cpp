/*
 * Keeps a list of texts with their objects and reports changes through Notify once the list holds
 * its new state, so a handler can read it. Between BeginUpdate and EndUpdate changes are only
 * noted, then reported as one scReset.
 */
#include "ui/strings.h"

#include <string>

#include "runtime/exception.h"
#include "runtime/replace_text_file.h"
#include "runtime/text/format.h"
#include "runtime/text/text_lines.h"

namespace tav {

void TStrings::SetString(int index, const std::string& text) {
  items_.at(index).text = text;
  Notify(scChanged, index);
}

int TStrings::AddObject(const std::string& text, void* object) {
  items_.push_back({text, object});
  Notify(scAdded, Count() - 1);
  return Count() - 1;
}

void TStrings::Insert(int index, const std::string& text) {
  // An index equal to Count() is allowed and adds at the end; Delete refuses it.
  if (index < 0 || index > Count()) throw Exception(Format("List index out of bounds (%d)", index));
  items_.insert(items_.begin() + index, {text, nullptr});
  Notify(scAdded, index);
}

void TStrings::Delete(int index) {
  if (index < 0 || index >= Count())
    throw Exception(Format("List index out of bounds (%d)", index));
  items_.erase(items_.begin() + index);
  Notify(scDeleted, index);
}

void TStrings::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Notify(scReset, -1);
}

void TStrings::Assign(const std::vector<std::string>& lines) {
  items_.clear();
  for (const std::string& line : lines) items_.push_back({line, nullptr});
  Notify(scReset, -1);
}

int TStrings::IndexOf(const std::string& text) const {
  for (int i = 0; i < Count(); ++i) {
    if (SameText(items_[i].text, text)) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const void* object) const {
  for (int i = 0; i < Count(); ++i) {
    if (items_[i].object == object) return i;
  }
  return -1;
}

std::string TStrings::Text() const {
  std::string text;
  for (const TItem& item : items_) text += item.text + "\r\n";
  return text;
}

void TStrings::SetText(const std::string& text) { Assign(SplitLines(text)); }

void TStrings::SaveToFile(const std::string& file_name) const {
  ReplaceTextFile(file_name, Text());
}

void TStrings::EndUpdate() {
  // An EndUpdate without a BeginUpdate does nothing, and an inner one of nested pairs only lowers
  // the count.
  if (update_count_ == 0 || --update_count_ > 0) return;
  // The count is 0 by now, so Notify passes the reset on and clears the flag.
  if (changed_while_updating_) Notify(scReset, -1);
}

void TStrings::Notify(TStringsChange change, int index) {
  if (update_count_ > 0) {
    changed_while_updating_ = true;
    return;
  }
  changed_while_updating_ = false;
  if (OnChange) OnChange(change, index);
}

int FollowItemIndex(int item_index, TStringsChange change, int index) {
  switch (change) {
    case scReset:
      return -1;
    case scAdded:
      // For item 2, an insertion at 2 gives 3 and one at 3 leaves 2. An index of -1 stays -1.
      return index <= item_index ? item_index + 1 : item_index;
    case scChanged:
      return item_index;
    case scDeleted:
      // For item 2, deleting 1 gives 1, deleting 2 gives -1 and deleting 3 leaves 2.
      return index == item_index ? -1 : index < item_index ? item_index - 1 : item_index;
  }
  return item_index;
}

}  // namespace tav
