#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TCommandTableEntry;
class TCommandTableService;
class TMotionCmdPar;

// The labelled text of an entry's parameter as the command table's list and printout show it:
// UPIDs with the caption of what they name, values scaled by a UPID in that UPID's format, entry
// numbers with the entry's name; each flagged as a problem where it names nothing usable. UPIDs
// and raw values follow the main window's display modes.
class TCommandTableParameterText {
 public:
  explicit TCommandTableParameterText(const TCommandTableService& service) : service_(service) {}

  // Empty when the entry has no parameter of that index; sets or clears problem only where the
  // text says so.
  std::string Get(const TCommandTableEntry& entry, int32_t index, bool use_text,
                  uint8_t access_mask, bool& problem) const;

 private:
  std::string UpidText(const TMotionCmdPar& definition, int64_t value, uint8_t access_mask,
                       bool& problem) const;
  std::string EntryIdText(const TCommandTableEntry& entry, int32_t index, bool& problem) const;

  const TCommandTableService& service_;
};

}  // namespace tav
