#pragma once

#include <memory>

#include "device/views/application_view_factory.h"
#include "script/values/sl_object.h"

namespace tav {

class TSLDictionary;

// Owns the view factory of the command table window, which every command table service's entry
// shows, and the entry template whose type every record of a stored table has; made at start
// right after the service class is registered.
class TCommandTableManager {
 public:
  explicit TCommandTableManager(std::unique_ptr<TApplicationViewFactory> view_factory);
  ~TCommandTableManager();
  TCommandTableManager(const TCommandTableManager&) = delete;
  TCommandTableManager& operator=(const TCommandTableManager&) = delete;

  // nullptr while the program has no command table window (headless tools).
  TApplicationViewFactory* ViewFactory() const { return view_factory_.get(); }
  TSLDictionary& EntryTemplate() const { return *entry_template_; }

 private:
  std::unique_ptr<TApplicationViewFactory> view_factory_;
  TRef<TSLDictionary> entry_template_;
};

extern TCommandTableManager* CommandTableManager;

}  // namespace tav
