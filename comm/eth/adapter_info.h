#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// One IPv4 address of a network adapter, with the texts that the scan and the login list show.
struct TAdapterInfo {
  // The broadcast address is computed: (address AND mask) + NOT mask.
  TAdapterInfo(std::string description_text, uint32_t address_value, uint32_t mask_value);

  std::string description;  // the interface name
  std::string address;      // dotted texts
  std::string mask;
  std::string broadcast_address;
  std::string display_text;  // description, " - ", address
};

// Fills the list with an entry per IPv4 address of every network interface, loopback included.
// A failure of the system leaves the list empty and says "GetAdapterInfo error: " and the system's
// error code in error_text, which is empty otherwise.
void GetAdapterList(std::string& error_text, std::vector<TAdapterInfo>& list);

}  // namespace tav
