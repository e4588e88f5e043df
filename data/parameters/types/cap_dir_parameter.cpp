/*
 * Shows and edits a directory's caption as plain text, passing the display calls on to the string
 * value of its text base class.
 */
#include "data/parameters/types/cap_dir_parameter.h"

#include "data/parameters/types/directory_parameter.h"
#include "device/model/model_item.h"

namespace tav {

TCapDirParameter::TCapDirParameter(TParameterService& service,
                                   const TSLNamedCollection& definition)
    : TTextParameter(service, definition) {
  SetTypeName(TypeWord());
  AddTextProperty("Name", 1);
  AddTextProperty("UPID", 2);
  // Takes the image index of TDirectoryParameter, so both kinds of directory share one picture.
  ModelItem().SetImageIndex(TDirectoryParameter::kImageIndex);
  ModelItem().SetState(msEditable, true);
}

TParameterValueText TCapDirParameter::GetValueText(TUnitSystem, const std::string&) const {
  return TParameterValueText(GetStringValue());
}

void TCapDirParameter::SetValueText(const std::string& text, TUnitSystem, const std::string&) {
  SetStringValue(text);
}

}  // namespace tav
