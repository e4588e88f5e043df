/*
 * Keeps a data object's name and modified state in step with its entry in the model tree; a rename
 * also goes through SetModified.
 */
#include "curves/data/ruv_data_object.h"

#include "device/model/model_item.h"

namespace tav {

TRuvDataObject::TRuvDataObject(TModelManager& model, int image_index, int modified_image_index,
                               int32_t version)
    : modified_image_index_(modified_image_index),
      image_index_(image_index),
      version_(version),
      model_item_(new TModelItem(model, this)) {
  model_item_->SetImageIndex(image_index);
}

TRuvDataObject::~TRuvDataObject() { model_item_->Release(); }

void TRuvDataObject::SetModified(bool value) {
  // This needs the old modified_, so it comes first. SetModified(false) on a modified object
  // leaves changed_ true; a second such call clears it.
  changed_ = value || modified_ != value;
  modified_ = value;
  model_item_->SetImageIndex(value ? modified_image_index_ : image_index_);
}

void TRuvDataObject::SetName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  model_item_->SetCaption(name);
  SetModified(true);
}

}  // namespace tav
