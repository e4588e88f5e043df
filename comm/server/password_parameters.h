#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The drive parameters that hold the passwords of the login levels: a parameter read by UPID
// with 88 on drives of generation 2x and 3x, a string parameter read with 15 on generation 4x.
// The connection reads them to check a login; traces never show their values.
struct TPasswordParameter {
  const char* UserName;
  uint16_t Upid;        // generations 2x and 3x
  uint16_t StringUpid;  // generation 4x
};

inline constexpr TPasswordParameter kPasswordParameters[] = {
    {"USER", 0x0CC0, 0x7044},
    {"SERVICE", 0x0CC5, 0x7048},
};

// The longest password a drive keeps.
constexpr uint8_t kPasswordLength = 16;

// The telegram that reads the password of the user name (in any case) from a drive of the
// version: 88 00 and the UPID, or on generation 4x 15 00, the UPID and the length; empty for a
// user without password parameter.
std::string PasswordReadTelegram(const std::string& user_name, uint8_t version);

// Whether the UPID is one of a password parameter.
bool IsPasswordUpid(uint16_t upid);

}  // namespace tav
