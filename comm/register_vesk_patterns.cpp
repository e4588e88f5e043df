/*
 * Makes a client acquainted with the pattern classes it is to work with. The function walks a
 * fixed list of class objects, one from each pattern header included here, and passes them to the
 * client one by one in list order.
 */
#include "comm/register_vesk_patterns.h"

#include "comm/addr_action_pattern.h"
#include "comm/byte_action_pattern.h"
#include "comm/copy_block_pattern.h"
#include "comm/curve_pattern.h"
#include "comm/custom_pattern.h"
#include "comm/erase_mem_pattern.h"
#include "comm/find_info_pattern.h"
#include "comm/get_block_pattern.h"
#include "comm/get_first_empty_pattern.h"
#include "comm/get_status_pattern.h"
#include "comm/get_string_pattern.h"
#include "comm/get_word_pattern.h"
#include "comm/instance_pattern.h"
#include "comm/login_pattern.h"
#include "comm/set_bit_pattern.h"
#include "comm/set_block_pattern.h"
#include "comm/set_string_pattern.h"
#include "comm/set_word_pattern.h"
#include "comm/simple_pattern.h"
#include "comm/vesk_client.h"

namespace tav {

void RegisterVeskPatterns(TVeskClient& client) {
  // The list holds pointers because an initializer list cannot hold references. Class() has to
  // give a reference to a lasting object, as its address is taken here. A new pattern class needs
  // its header above and an entry in this list.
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
