/*
 * Builds a class directory that shows the same image as a plain one; the base constructor has
 * already created the item.
 */
#include "data/parameters/types/class_dir_parameter.h"

#include "data/parameters/types/directory_parameter.h"
#include "device/model/model_item.h"

namespace tav {

TClassDirParameter::TClassDirParameter(TParameterService& service,
                                       const TSLNamedCollection& definition)
    : TGenericDirParameter(service, definition) {
  ModelItem().SetImageIndex(TDirectoryParameter::kImageIndex);
}

}  // namespace tav
