/*
 * Gives each directory an item in the device's model tree and keeps the two trees in step. The
 * item is created once the base is built, because its caption and access come from the node.
 * AddChild then hangs a subdirectory's item under this one.
 */
#include "data/parameters/types/generic_dir_parameter.h"

#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
// An access byte of the model item: USER, SERVICE and DEVELOPER as their Permission bits grant,
// starting at the lowest bit.
uint8_t AccessByte(uint8_t permission, int32_t first_bit) {
  // The bits are taken in steps of two: permission 0x05 has bits 0 and 2 set, which gives 0x1B |
  // 0x20 = 0x3B for first_bit 0 and 0 for first_bit 1.
  uint8_t access = 0;
  if (permission >> first_bit & 1) access |= 0x1B;
  if (permission >> (first_bit + 2) & 1) access |= 0x20;
  if (permission >> (first_bit + 4) & 1) access |= 0x40;
  return access;
}
}  // namespace

TGenericDirParameter::TGenericDirParameter(TParameterService& service,
                                           const TSLNamedCollection& definition)
    : TParameter(service, definition) {
  CreateModelItem();
}

TGenericDirParameter::TGenericDirParameter(TParameterService& service) : TParameter(service) {
  CreateModelItem();
}

TGenericDirParameter::~TGenericDirParameter() {
  // The subdirectories' items hang under this one, so the children must go while it still exists.
  DeleteChildren();
  model_item_->Release();
}

void TGenericDirParameter::CreateModelItem() {
  TDevice& device = Service().Device();
  model_item_ = new TModelItem(device.Manager().Model(), this);
  model_item_->SetCaption(Caption());
  model_item_->SetViewFactory(ParameterManager ? ParameterManager->ViewFactory() : nullptr);
  model_item_->SetLevelMask(UpperCase(device.GetDeviceVar("UserName")) == "DEVELOPER" ? 64 : 32);
  model_item_->SetAccess(0, AccessByte(Permission(), 0));
  model_item_->SetAccess(1, AccessByte(Permission(), 1));
}

TParameter& TGenericDirParameter::AddChild(std::unique_ptr<TParameter> child) {
  // Ownership moves away here; from now on the child is reached through the returned reference.
  TParameter& node = TParameter::AddChild(std::move(child));
  if (const TGenericDirParameter* directory = node.AsDirectory()) {
    // Hidden before it is hung in, so that the item does not enter the tree visible.
    directory->ModelItem().Hide();
    model_item_->AddChild(directory->ModelItem());
  }
  return node;
}

}  // namespace tav
