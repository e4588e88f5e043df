/*
 * Turns the system's interface list into adapter entries with ready-made texts. Addresses are
 * brought into host byte order first, so that the broadcast arithmetic works on plain numbers.
 */
#include "comm/eth/adapter_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <cerrno>
#include <utility>

#include "comm/server/protocol_values.h"

namespace tav {

namespace {

uint32_t HostOrder(const sockaddr* address) {
  // A missing netmask counts as 0, which makes the broadcast address 255.255.255.255.
  return address ? ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) : 0;
}

}  // namespace

TAdapterInfo::TAdapterInfo(std::string description_text, uint32_t address_value,
                           uint32_t mask_value)
    : description(std::move(description_text)),
      address(IPToStr(address_value)),
      mask(IPToStr(mask_value)),
      broadcast_address(IPToStr((address_value & mask_value) + ~mask_value)),
      display_text(description + " - " + address) {}

void GetAdapterList(std::string& error_text, std::vector<TAdapterInfo>& list) {
  error_text.clear();
  list.clear();
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) {
    error_text = "GetAdapterInfo error: " + std::to_string(errno);
    return;
  }
  for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
    // An interface can come without an address, so the null test precedes the family test.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    list.emplace_back(entry->ifa_name, HostOrder(entry->ifa_addr), HostOrder(entry->ifa_netmask));
  }
  freeifaddrs(interfaces);
}

}  // namespace tav
