/*
 * Passes a text through unchanged once its length has been checked.
 */
#include "device/properties/string_property.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

std::string TStringProperty::FromText(const std::string& text) const {
  // size() counts bytes, so a UTF-8 umlaut counts as two; a text of exactly MaxLength passes.
  if (MaxLength > 0 && text.size() > static_cast<size_t>(MaxLength)) {
    throw Exception(Format("Property Value Error for '%s': string max size is %d characters",
                           Name(), MaxLength));
  }
  return text;
}

}  // namespace tav
