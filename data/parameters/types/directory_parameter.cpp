/*
 * Builds a plain directory, with its property list and the image of the item that the base
 * constructor made.
 */
#include "data/parameters/types/directory_parameter.h"

#include "device/model/model_item.h"

namespace tav {

TDirectoryParameter::TDirectoryParameter(TParameterService& service,
                                         const TSLNamedCollection& definition)
    : TGenericDirParameter(service, definition) {
  Properties().Title = "Parameter Directory";
  AddTextProperty("Name", 1);
  ModelItem().SetImageIndex(kImageIndex);
}

}  // namespace tav
