/*
 * Keeps a property's owner and name and raises the two access errors for a missing accessor. Both
 * messages carry the name, not the caption shown to the user.
 */
#include "device/properties/property_item.h"

#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

TPropertyItem::TPropertyItem(TPropertyList& owner, std::string name)
    : owner_(owner), name_(std::move(name)) {}

void TPropertyItem::RaiseNoWriter() const {
  throw Exception(
      Format("Property Access Error for '%s': no write access function defined", name_));
}

void TPropertyItem::RaiseNoReader() const {
  throw Exception(Format("Property Access Error for '%s': no read access function defined", name_));
}

}  // namespace tav
