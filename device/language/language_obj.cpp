/*
 * Finds a text by linear search, so the first of several items in one language wins.
 */
#include "device/language/language_obj.h"

#include "runtime/text/format.h"

namespace tav {

const std::string* TLanguageObj::Find(const std::string& language) const {
  for (const TLanguageItem& item : items_) {
    if (SameText(item.Language, language)) return &item.Text;
  }
  return nullptr;
}

}  // namespace tav
