#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TVeskConnection;

enum TBlockDirection : uint8_t { bdRead, bdWrite };

// The largest block one telegram carries on the connection: whole data words of what the
// drive's largest telegram leaves beside code and status (a read reply) or beside code and
// address (a write request). Refused with a message that begins with the pattern class's name
// when the connection is not online or its layout leaves no room for one data word.
int32_t MaxBlockSize(const TVeskConnection& service, const std::string& class_name,
                     TBlockDirection direction);

}  // namespace tav
