/*
 * Owns the opened devices in a map ordered by handle, so that searches and line-loss notices go
 * through them in the order they were added. Pointers and references handed out hold only until
 * the device is removed.
 */
#include "comm/server/vesk_device_list.h"

namespace tav {

TVeskDevice& TVeskDeviceList::Add(std::unique_ptr<TVeskDevice> device) {
  device->SetHandle(next_handle_);
  // Taken before the move below empties the pointer.
  TVeskDevice& added = *device;
  devices_.emplace(next_handle_++, std::move(device));
  return added;
}

void TVeskDeviceList::Remove(TVeskDevice& device) {
  const auto found = devices_.find(device.Handle());
  // The address is compared too, so that a device not in this list cannot remove the one that has
  // its handle.
  if (found != devices_.end() && found->second.get() == &device) devices_.erase(found);
}

void TVeskDeviceList::RemoveAll() {
  while (!devices_.empty()) devices_.erase(devices_.begin());  // in the order opened
}

void TVeskDeviceList::LineLost(const TPortDriver& port) {
  // Counted first, so that the devices get a number above the count any earlier request noted.
  ++line_losses_;
  for (const auto& [handle, device] : devices_) {
    if (device->PortDriver() == &port) device->LineLost(line_losses_);
  }
}

TVeskDevice* TVeskDeviceList::GetDevice(int64_t handle) const {
  // The upper bound also protects the cast below, which would turn 4294967296 into handle 0.
  if (handle < 0 || handle >= next_handle_) return nullptr;
  const auto found = devices_.find(static_cast<int32_t>(handle));
  return found != devices_.end() ? found->second.get() : nullptr;
}

TVeskDevice* TVeskDeviceList::FindDevice(const std::string& name) const {
  return FindIf([&name](const TVeskDevice& device) { return device.Name() == name; });
}

TVeskDevice* TVeskDeviceList::FindOpenedFrom(uint8_t domain) const {
  return FindIf([domain](const TVeskDevice& device) { return device.OpenerDomain() == domain; });
}

TVeskDevice* TVeskDeviceList::FindIf(
    const std::function<bool(const TVeskDevice&)>& matches) const {
  for (const auto& [handle, device] : devices_) {
    if (matches(*device)) return device.get();
  }
  return nullptr;
}

}  // namespace tav
