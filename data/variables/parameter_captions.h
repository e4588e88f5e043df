#pragma once

#include <cstdint>
#include <string>

namespace tav {

// What the variables' information texts need of a drive's parameter service: the parameter that a
// "<UPID>" marker names, by the UPID of its description.
class TParameterCaptions {
 public:
  virtual ~TParameterCaptions() = default;

  // The parameter's DEVICE_UPID and caption; false when the drive has no parameter of the UPID.
  virtual bool FindParameterCaption(int32_t upid, int32_t& device_upid,
                                    std::string& caption) const = 0;
};

}  // namespace tav
