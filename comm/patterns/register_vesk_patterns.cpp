#include "comm/patterns/register_vesk_patterns.h"

#include "comm/patterns/addr_action_pattern.h"
#include "comm/patterns/byte_action_pattern.h"
#include "comm/patterns/copy_block_pattern.h"
#include "comm/patterns/curve_pattern.h"
#include "comm/patterns/custom_pattern.h"
#include "comm/patterns/erase_mem_pattern.h"
#include "comm/patterns/find_info_pattern.h"
#include "comm/patterns/get_block_pattern.h"
#include "comm/patterns/get_first_empty_pattern.h"
#include "comm/patterns/get_status_pattern.h"
#include "comm/patterns/get_string_pattern.h"
#include "comm/patterns/get_word_pattern.h"
#include "comm/patterns/instance_pattern.h"
#include "comm/patterns/login_pattern.h"
#include "comm/patterns/set_bit_pattern.h"
#include "comm/patterns/set_block_pattern.h"
#include "comm/patterns/set_string_pattern.h"
#include "comm/patterns/set_word_pattern.h"
#include "comm/patterns/simple_pattern.h"
#include "comm/client/vesk_client.h"

namespace tav {

void RegisterVeskPatterns(TVeskClient& client) {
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
    client.RegisterVeskPattern(*pattern_class);
  }
}

}  // namespace tav
