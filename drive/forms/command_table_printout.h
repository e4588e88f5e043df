#pragma once

#include <cstdint>

namespace tav {

class TCommandTableService;
class TPrinter;

// The printed command table: the device's caption and "Command Table" as header, then a table of
// every defined entry with its number, name, command and parameter texts, and sequenced entry.
class TCommandTablePrintout {
 public:
  // Without a service only the header and the table's heading are printed.
  static void Print(const TCommandTableService* service, uint8_t access_mask, TPrinter& printer);
};

}  // namespace tav
