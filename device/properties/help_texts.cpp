/*
 * Copies the entries of a description's help dictionary into a property list, each entry's name
 * serving as the language.
 */
#include "device/properties/help_texts.h"

#include <string>

#include "device/properties/property_list.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

void AddHelpTexts(TPropertyList& list, const TSLNamedCollection& description) {
  // Tested before the lookup, so a description without the entry leaves the list unchanged.
  if (!description.Exists("HelpTextDict")) return;
  const auto& texts = As<TSLNamedCollection>(description.GetObjWithName("HelpTextDict"));
  for (int32_t i = 0; i < texts.GetCount(); ++i) {
    const std::string text = texts.GetString(i);
    if (!text.empty()) list.AddInfoText(texts.NameAt(i), text);
  }
}

}  // namespace tav
