#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/properties/info_string_list_item.h"
#include "device/properties/property_item.h"
#include "runtime/objects/name_index.h"

namespace tav {

// What the property inspector shows of an object: a title naming its kind, its named properties
// in the order they were added, and its information texts, one per language.
//   TPropertyList properties;
//   properties.Title = "Service";
//   properties.AddProperty<TStringProperty>("Name").SetAccessors(0, WriteText, ReadText);
//   properties.AddInfoText("English", "The drive's name.<BR>At most 16 characters.");
class TPropertyList {
 public:
  TPropertyList() = default;
  ~TPropertyList();  // an inspector that shows the list shows nothing from then on
  TPropertyList(const TPropertyList&) = delete;
  TPropertyList& operator=(const TPropertyList&) = delete;

  // Creates a property of class TItem, with this list as owner, and adds it. A name that the list
  // holds already, in any letter case, raises "String list does not allow duplicates" and
  // leaves the list as it was.
  template <class TItem>
  TItem& AddProperty(const std::string& name) {
    auto item = std::make_unique<TItem>(*this, name);
    TItem& added = *item;
    items_.reserve(items_.size() + 1);
    name_index_.Add(name, &added);
    items_.push_back(std::move(item));
    return added;
  }
  int32_t GetPropertyCount() const { return static_cast<int32_t>(items_.size()); }
  // In the order of adding; an index outside raises.
  TPropertyItem& GetProperty(int32_t index) const;

  // Appends an entry; every "<BR>", in any letter case, becomes one carriage return.
  void AddInfoText(const std::string& language, const std::string& text);
  void ClearInfoTexts() { info_texts_.clear(); }
  int32_t GetInfoCount() const { return static_cast<int32_t>(info_texts_.size()); }
  // An index outside raises.
  const std::string& GetInfoLanguage(int32_t index) const;
  // The text of the first entry of language (any letter case), else of the first "English"
  // one, else "".
  std::string GetInfoText(const std::string& language) const;
  // GetInfoText with every carriage return as "<p>".
  std::string GetInfoTextHtml(const std::string& language) const;
  // Replaces the first entry of language in its place, or appends one; text is stored as it is.
  void SetInfoText(const std::string& language, const std::string& text);
  // Takes source's entries, in their order, through AddInfoText instead of its own.
  void AssignInfoTexts(const TPropertyList& source);

  std::string Title;  // the kind of object: "Service", "Variable Section", ...

 private:
  // The first entry of language, or nullptr.
  const TInfoStringListItem* FindInfo(const std::string& language) const;

  std::vector<std::unique_ptr<TPropertyItem>> items_;
  TNameIndex<TPropertyItem*> name_index_;
  std::vector<TInfoStringListItem> info_texts_;
};

}  // namespace tav
