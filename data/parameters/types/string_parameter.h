#pragma once

#include <cstdint>
#include <string>

#include "data/parameters/types/text_parameter.h"

namespace tav {

// A text parameter of the drive. The one with UPID 1000 is the drive's name: a text read from
// the drive or written to it becomes the device's caption too.
class TStringParameter final : public TTextParameter<TGenericStrParameter> {
 public:
  static constexpr int32_t kDeviceNameUPID = 1000;

  TStringParameter(TParameterService& service, const TSLNamedCollection& definition);

  static std::string TypeWord() { return "String"; }

  int32_t GetTag() const override { return 0; }

 private:
  void TextTaken(const std::string& text) override;
};

}  // namespace tav
