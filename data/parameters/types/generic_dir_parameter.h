#pragma once

#include <memory>

#include "data/parameters/parameter.h"
#include "device/model/model_object.h"

namespace tav {

class TModelItem;

// A directory of the parameter tree, with an item of its own in the device's model tree whose
// data object it is: captioned like the node, opened by the parameter windows' view factory, and
// accessible by the levels that Permission grants. The items of subdirectories hang under it, so
// the model tree mirrors the directories.
class TGenericDirParameter : public TParameter, public TModelObject {
 public:
  TGenericDirParameter(TParameterService& service, const TSLNamedCollection& definition);
  // The children first; then the item leaves its parent and is released.
  ~TGenericDirParameter() override;

  // A directory child's item goes hidden under this node's item, until the visibility update
  // shows it.
  TParameter& AddChild(std::unique_ptr<TParameter> child) override;

  TModelItem& ModelItem() const { return *model_item_; }
  const TGenericDirParameter* AsDirectory() const override { return this; }

 protected:
  explicit TGenericDirParameter(TParameterService& service);  // the root

 private:
  void CreateModelItem();

  TModelItem* model_item_ = nullptr;  // owned by the model tree
};

}  // namespace tav
