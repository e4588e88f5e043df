/*
 * Stamps new records with their pattern id, command code and connection, and rejects records on
 * reading that carry different ones.
 */
#include "comm/patterns/vesk_pattern.h"

#include "runtime/exception.h"

namespace tav {

TVeskRecordHeader TVeskPattern::NewHeader(int32_t tag) const {
  return {PatternClass().GetPatternID(), command_code_, &service_, 0, tag};
}

void TVeskPattern::CheckHeader(const TVeskRecordHeader& header) const {
  // Connections are compared by address. Two pattern objects of the same class, code and
  // connection can read each other's records.
  if (header.PatternID != PatternClass().GetPatternID() || header.CommandCode != command_code_ ||
      header.Service != &service_) {
    throw Exception(PatternClass().ClassName() + ".Get: error in record header");
  }
}

}  // namespace tav
