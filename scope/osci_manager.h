#pragma once

#include <memory>

#include "device/views/application_view_factory.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TSLNamedCollection;

// The oscilloscope's program-wide part: the default settings of new setups, from the program
// settings' "Oscilloscope" "DefaultSettings", and the view factories of the graph window and of
// the setups list, which the windows' library hands over. GUI thread only.
class TOsciManager {
 public:
  // Default settings of four channels and two triggers, until LoadDefaultSettings.
  TOsciManager();

  // A copy of the entry's "DefaultSettings" becomes the default settings; without it they stay.
  void LoadDefaultSettings(const TSLNamedCollection& entry);
  // A recording dictionary whose "GeneralSettings" new setups start from.
  const TSLDictionary& DefaultSettings() const { return *default_settings_; }

  void SetGraphViewFactory(std::unique_ptr<TApplicationViewFactory> factory);
  void SetItemsViewFactory(std::unique_ptr<TApplicationViewFactory> factory);
  // nullptr until set.
  TApplicationViewFactory* GraphViews() const { return graph_views_.get(); }
  TApplicationViewFactory* ItemsViews() const { return items_views_.get(); }

  // The defaults without a manager: "GeneralSettings" of four default channels and two default
  // triggers.
  static TRef<TSLDictionary> BuiltInDefaults();

 private:
  TRef<TSLDictionary> default_settings_;
  std::unique_ptr<TApplicationViewFactory> graph_views_;
  std::unique_ptr<TApplicationViewFactory> items_views_;
};

// The program's oscilloscope manager, nullptr until the start-up creates it.
extern TOsciManager* OsciManager;

}  // namespace tav
