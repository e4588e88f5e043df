#pragma once

#include "runtime/objects/object_registry_manager.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/controls/page_control.h"

namespace tav {

// "Program Viewer": the program's registered objects with their type, version and revision.
class TProgramViewer : public TForm {
 public:
  TProgramViewer(TComponent* owner, const TObjectRegistryManager& registry);

  TPageControl* PageControl;
  TTabSheet* ObjectsSheet;
  TListView* ObjectListView;

 private:
  void FormShow(TComponent& sender);

  const TObjectRegistryManager& registry_;
};

}  // namespace tav
