/*
 * Keeps icon names in a vector by index, with an empty name for a gap.
 */
#include "ui/image_list.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

int TImageList::Add(const std::string& icon_name) {
  icon_names_.push_back(icon_name);
  return Count() - 1;
}

void TImageList::SetIconName(int index, const std::string& icon_name) {
  if (index < 0) throw Exception(Format("%s.SetIconName: index %d out of range", Name(), index));
  // With 2 names, index 5 resizes to 6 and leaves 2 to 4 empty.
  if (index >= Count()) icon_names_.resize(static_cast<size_t>(index) + 1);
  icon_names_[static_cast<size_t>(index)] = icon_name;
}

const std::string& TImageList::IconName(int index) const {
  // Static, so the returned reference stays valid.
  static const std::string none;
  return index >= 0 && index < Count() ? icon_names_[static_cast<size_t>(index)] : none;
}

}  // namespace tav
