#pragma once

#include <memory>

#include "device/model/model_manager.h"
#include "ui/component.h"

namespace tav {

class TTreeView;

// The UPID browser's own model tree beside the tree view that shows it; the model manager goes
// with the component.
class TBrAppModItem : public TComponent {
 public:
  TBrAppModItem(TComponent* owner, TTreeView& tree_view, TImageList* images)
      : TComponent(owner),
        TreeView(&tree_view),
        ModelManager(std::make_unique<TModelManager>(images)) {}

  TTreeView* TreeView;
  std::unique_ptr<TModelManager> ModelManager;
};

}  // namespace tav
