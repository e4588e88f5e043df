#pragma once

#include <array>
#include <cstdint>

#include "device/services/service_client.h"

namespace tav {

// The client through which one variable window works with the variable service, with the
// window's layout: a width for each of its eight columns, 50 until set, and whether the details
// show.
class TVariableClient : public TServiceClient {
 public:
  static constexpr int32_t kColumnCount = 8;

  TVariableClient() { column_widths_.fill(50); }

  // Outside 0 to 7 each raises "TVariableClient.<operation>: index <index> out of range".
  int32_t GetColumnWidth(int32_t index) const;
  void SetColumnWidth(int32_t index, int32_t width);

  bool ShowDetails = false;

 private:
  size_t CheckedIndex(int32_t index, const char* operation) const;

  std::array<int32_t, kColumnCount> column_widths_;
};

}  // namespace tav
