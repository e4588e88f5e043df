/*
 * Sets up the tree's root node from the service alone, without a definition record.
 */
#include "data/parameters/types/root_dir_parameter.h"

#include "device/model/model_item.h"

namespace tav {

TRootDirParameter::TRootDirParameter(TParameterService& service) : TGenericDirParameter(service) {
  ModelItem().SetImageIndex(20);
  SetFlag(pfVisible);
}

}  // namespace tav
