#pragma once

#include <array>
#include <cstdint>

#include "device/services/service_client.h"

namespace tav {

// The client through which one parameter view works with the parameter service, with the
// view's layout, which the view copies from the parameter manager when it makes its client.
class TParameterClient : public TServiceClient {
 public:
  static constexpr int32_t kColumnCount = 11;

  // Outside 0 to 10 each raises "<class>.<operation>: index <index> out of range".
  int32_t GetColumnWidth(int32_t index) const;
  void SetColumnWidth(int32_t index, int32_t width);

  bool ShowDetails = false;

 private:
  size_t CheckedIndex(int32_t index, const char* operation) const;

  std::array<int32_t, kColumnCount> column_widths_{};
};

}  // namespace tav
