#pragma once

#include <cstdint>
#include <string>

#include "device/model/model_object.h"

namespace tav {

class TModelItem;
class TModelManager;
class TSLDictionary;

// A data object that the program keeps in script dictionaries (for transfer scripts and
// configuration files) and shows as an entry of the model tree: a motion curve, the edition's
// position table. The entry shows one image while the object is unmodified and another once it
// is. GUI thread only.
class TRuvDataObject : public TModelObject {
 public:
  ~TRuvDataObject() override;  // releases the tree entry
  TRuvDataObject(const TRuvDataObject&) = delete;
  TRuvDataObject& operator=(const TRuvDataObject&) = delete;

  virtual std::string GetTypeName() const = 0;
  // The stored header: type, version and name.
  virtual void SaveInfo(TSLDictionary& header) const = 0;
  // The stored data.
  virtual void SaveData(TSLDictionary& data) const = 0;

  // Changed becomes value or (Modified != value), then Modified value; the entry shows the
  // image of the new state.
  void SetModified(bool value);
  // A name other than the current one (letter case counting) becomes the name and the entry's
  // caption and marks the object modified; the current name changes nothing.
  void SetName(const std::string& name);

  const std::string& Name() const { return name_; }
  bool Modified() const { return modified_; }
  // The object differs from the copy in the drive.
  bool Changed() const { return changed_; }
  // The object now equals the copy in the drive.
  void ClearChanged() { changed_ = false; }
  int32_t Version() const { return version_; }
  TModelItem& ModelItem() const { return *model_item_; }

 protected:
  // Makes the entry in the model, showing image_index.
  TRuvDataObject(TModelManager& model, int image_index, int modified_image_index,
                 int32_t version);

 private:
  int modified_image_index_;
  int image_index_;
  bool modified_ = false;
  bool changed_ = false;
  std::string name_;
  int32_t version_;
  TModelItem* model_item_;  // owned by the model
};

}  // namespace tav
