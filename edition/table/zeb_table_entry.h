#pragma once

#include <cstdint>
#include <string>

#include "runtime/objects/ref_obj.h"

namespace tav {

class TSLRecord;

// The position table's commands by record type name and the code that the drive's entry images
// carry; any other name or code is a "NOP".
enum TZebCommandType : uint16_t {
  zcNop = 0,
  zcAbsMove = 1,
  zcRelMove = 2,
  zcPressToPos = 3,
  zcAnTrigPos = 4,
};

// Request 12h for a table entry: the sub-command, the 1-based number, the type code, the caption
// padded to 16 bytes and the type's values, zero bytes to 43 in all. "AnTrigPos" carries 0 as
// position; a record of another type gives the sub-command and number alone, padded.
std::string EncodeZebTableEntry(const TSLRecord& entry, int32_t number);

// The entry that an answer of 02h holds, as a new command record of the edition data manager
// (a "NOP" for a code it does not know) with its caption and values. A short image raises
// "DecodeZebTableEntry: short image"; without the manager's definition it raises too.
TRef<TSLRecord> DecodeZebTableEntry(const std::string& image);

// A new, unretained-by-anyone-else copy of the manager's definition of the command; raises
// "<name>: no such table command" when the edition data manager has none.
TRef<TSLRecord> NewZebCommand(const std::string& name);

}  // namespace tav
