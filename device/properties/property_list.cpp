/*
 * Keeps an object's properties and information texts and finds a text by language, falling back to
 * English. AddInfoText turns break marks into carriage returns and GetInfoTextHtml turns those
 * into paragraph marks, while SetInfoText stores a text unconverted.
 */
#include "device/properties/property_list.h"

#include <algorithm>

#include "device/properties/property_window.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
// text with every occurrence of from, compared without regard to case, replaced by to.
std::string ReplaceText(const std::string& text, const std::string& from, const std::string& to) {
  std::string result;
  size_t i = 0;
  while (i < text.size()) {
    // Near the end substr yields fewer characters than from, so a mark cut off there is copied as
    // plain text. from must not be empty: it would match everywhere and i would not advance.
    if (SameText(text.substr(i, from.size()), from)) {
      result += to;
      i += from.size();
    } else {
      result += text[i++];
    }
  }
  return result;
}
}  // namespace

TPropertyList::~TPropertyList() {
  // The global is null before the inspector exists and after it is destroyed, so a list may
  // outlive it.
  if (PropertyInspector && PropertyInspector->IsShowing(this)) PropertyInspector->Clear();
}

TPropertyItem& TPropertyList::GetProperty(int32_t index) const {
  if (index < 0 || index >= GetPropertyCount()) {
    throw Exception(Format("TPropertyList.GetProperty: index %d out of range", index));
  }
  return *items_[static_cast<size_t>(index)];
}

void TPropertyList::AddInfoText(const std::string& language, const std::string& text) {
  info_texts_.push_back({language, ReplaceText(text, "<BR>", "\r")});
}

const std::string& TPropertyList::GetInfoLanguage(int32_t index) const {
  if (index < 0 || index >= GetInfoCount()) {
    throw Exception(Format("TPropertyList.GetInfoLanguage: index %d out of range", index));
  }
  return info_texts_[static_cast<size_t>(index)].Language;
}

const TInfoStringListItem* TPropertyList::FindInfo(const std::string& language) const {
  const auto found = std::find_if(info_texts_.begin(), info_texts_.end(), [&](const auto& item) {
    return SameText(item.Language, language);
  });
  // The pointer leads into the vector and holds only until entries are added or removed.
  return found == info_texts_.end() ? nullptr : &*found;
}

std::string TPropertyList::GetInfoText(const std::string& language) const {
  const TInfoStringListItem* info = FindInfo(language);
  if (!info) info = FindInfo("English");
  return info ? info->Text : "";
}

std::string TPropertyList::GetInfoTextHtml(const std::string& language) const {
  return ReplaceText(GetInfoText(language), "\r", "<p>");
}

void TPropertyList::SetInfoText(const std::string& language, const std::string& text) {
  if (const TInfoStringListItem* info = FindInfo(language)) {
    // FindInfo gives a const pointer; its distance from data() is the index of the entry to
    // overwrite.
    info_texts_[static_cast<size_t>(info - info_texts_.data())] = {language, text};
  } else {
    info_texts_.push_back({language, text});
  }
}

void TPropertyList::AssignInfoTexts(const TPropertyList& source) {
  const std::vector<TInfoStringListItem> entries = source.info_texts_;  // source may be this list
  ClearInfoTexts();
  // A break mark that SetInfoText stored unconverted becomes a carriage return here.
  for (const TInfoStringListItem& entry : entries) AddInfoText(entry.Language, entry.Text);
}

}  // namespace tav
