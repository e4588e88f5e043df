#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drive/command_table/command_table_entry.h"
#include "script/values/sl_object.h"

namespace tav {

class TSLDictionary;

using TCommandTableEntries = std::vector<std::unique_ptr<TCommandTableEntry>>;

// The "CommandTableArray" of a stored table, one record per entry of the entry template's type;
// the same form in configuration files and in what the transfer scripts pass.
class TCommandTableArray {
 public:
  static constexpr const char* kArrayKey = "CommandTableArray";
  static constexpr int32_t kParameterWords = 16;

  // The command of both IDs: the unknown-command definition when no known one has them,
  // nullptr when there is none of either.
  using TFindCommand = std::function<const TMotionCmd*(int32_t master_id, int32_t sub_id)>;
  using TReport = std::function<void(const std::string& message)>;

  // The record type: seven fields in their order, holding what an undefined entry holds.
  static TRef<TSLDictionary> MakeEntryTemplate();
  // Sets the array, a record per entry in order, to data.
  static void Write(const TCommandTableEntries& entries, TSLDictionary& entry_template,
                    TSLDictionary& data);
  // Reads element i into entry i + 1 while both exist; entries past the array keep their
  // content. An element that cannot be imported is reported and leaves its entry undefined; a
  // "CommandTableArray" that is no array raises the cast's error, changing nothing.
  static void Read(const TSLDictionary& data, TCommandTableEntries& entries,
                   const TFindCommand& find_command, const TReport& report);
};

}  // namespace tav
