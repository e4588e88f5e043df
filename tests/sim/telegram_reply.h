#pragma once

#include <cstdint>
#include <string>

namespace tav::sim {

// A drive's answer repeats the request's command byte, then its status: 0 when carried out.
inline std::string DoneReply(const std::string& request, const std::string& data = "") {
  return request.substr(0, 1) + '\0' + data;
}

inline std::string RefusedReply(const std::string& request, uint8_t status) {
  return request.substr(0, 1) + static_cast<char>(status);
}

}  // namespace tav::sim
