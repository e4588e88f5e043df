/*
 * Keeps the default settings for new setups, built in at first and replaceable from a settings
 * entry, and owns the two view factories handed to it.
 */
#include "scope/osci_manager.h"

#include <utility>

#include "scope/settings/general_settings.h"

namespace tav {

TOsciManager* OsciManager = nullptr;

TOsciManager::TOsciManager() : default_settings_(BuiltInDefaults()) {}

TRef<TSLDictionary> TOsciManager::BuiltInDefaults() {
  const auto general = MakeRef<TSLDictionary>();
  TGeneralSettings().SaveToDictionary(*general);
  const auto defaults = MakeRef<TSLDictionary>();
  defaults->AddObject("GeneralSettings", general.Get());
  return defaults;
}

void TOsciManager::LoadDefaultSettings(const TSLNamedCollection& entry) {
  if (!entry.Exists("DefaultSettings")) return;
  // The copy is complete before the assignment, so an exception while reading the entry leaves the
  // former defaults in place.
  default_settings_ = As<TSLDictionary>(entry.GetObjWithName("DefaultSettings")).Copy();
}

void TOsciManager::SetGraphViewFactory(std::unique_ptr<TApplicationViewFactory> factory) {
  // The factory held before is destroyed here, so a pointer taken earlier from GraphViews must not
  // be used afterwards.
  graph_views_ = std::move(factory);
}

void TOsciManager::SetItemsViewFactory(std::unique_ptr<TApplicationViewFactory> factory) {
  items_views_ = std::move(factory);
}

}  // namespace tav
