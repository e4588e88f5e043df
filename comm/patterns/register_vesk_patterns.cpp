/*
 * Hands the client the one shared class object of each pattern, which settles the ids that records
 * carry. This has to happen before patterns put records: NewHeader copies the current id and
 * CheckHeader compares it later, so a record put while the id was still 0 is rejected once
 * registration has changed it.
 */
#include "comm/patterns/register_vesk_patterns.h"

#include "comm/patterns/commands/addr_action_pattern.h"
#include "comm/patterns/commands/byte_action_pattern.h"
#include "comm/patterns/memory/copy_block_pattern.h"
#include "comm/patterns/commands/curve_pattern.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/commands/erase_mem_pattern.h"
#include "comm/patterns/identity/find_info_pattern.h"
#include "comm/patterns/memory/get_block_pattern.h"
#include "comm/patterns/memory/get_first_empty_pattern.h"
#include "comm/patterns/identity/get_status_pattern.h"
#include "comm/patterns/memory/get_string_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/patterns/commands/instance_pattern.h"
#include "comm/patterns/identity/login_pattern.h"
#include "comm/patterns/memory/set_bit_pattern.h"
#include "comm/patterns/memory/set_block_pattern.h"
#include "comm/patterns/memory/set_string_pattern.h"
#include "comm/patterns/memory/set_word_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"
#include "comm/client/vesk_client.h"

namespace tav {

void RegisterVeskPatterns(TVeskClient& client) {
  // Position decides the id: TLoginPattern gets 1, TGetWordPattern 2 and TByteActionPattern 19.
  // Inserting or moving an entry renumbers the ones behind it, so a new class goes at the end.
  for (TVeskPatternClass* pattern_class : {
           &TLoginPattern::Class(),         &TGetWordPattern::Class(),
           &TSetWordPattern::Class(),       &TGetBlockPattern::Class(),
           &TSetBlockPattern::Class(),      &TSimplePattern::Class(),
           &TAddrActionPattern::Class(),    &TGetStringPattern::Class(),
           &TSetStringPattern::Class(),     &TCustomPattern::Class(),
           &TFindInfoPattern::Class(),      &TGetStatusPattern::Class(),
           &TSetBitPattern::Class(),        &TInstancePattern::Class(),
           &TCopyBlockPattern::Class(),     &TGetFirstEmptyPattern::Class(),
           &TEraseMemPattern::Class(),      &TCurvePattern::Class(),
           &TByteActionPattern::Class(),
       }) {
    // Class() returns a function-local static, so the object outlives this call and is the same
    // one that the pattern objects ask for their id.
    client.RegisterVeskPattern(*pattern_class);
  }
}

}  // namespace tav
