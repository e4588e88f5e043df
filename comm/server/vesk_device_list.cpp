#include "comm/server/vesk_device_list.h"

namespace tav {

TVeskDevice& TVeskDeviceList::Add(std::unique_ptr<TVeskDevice> device) {
  device->SetHandle(SlotCount());
  slots_.push_back(std::move(device));
  return *slots_.back();
}

void TVeskDeviceList::Remove(TVeskDevice& device) {
  std::unique_ptr<TVeskDevice>& slot = slots_.at(static_cast<size_t>(device.Handle()));
  if (slot.get() == &device) slot.reset();
}

TVeskDevice* TVeskDeviceList::GetDevice(int64_t handle) const {
  if (handle < 0 || handle >= SlotCount()) return nullptr;
  return slots_[static_cast<size_t>(handle)].get();
}

TVeskDevice* TVeskDeviceList::FindDevice(const std::string& name) const {
  for (const auto& device : slots_) {
    if (device && device->Name() == name) return device.get();
  }
  return nullptr;
}

}  // namespace tav
