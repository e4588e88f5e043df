/*
 * Checks a drive's sampler description and moves it to and from a dictionary. Loading does not
 * judge the values beyond their 32-bit range, so the caller asks Fault before using them.
 */
#include "scope/service/osci_description.h"

#include <cmath>
#include <limits>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

namespace {
// The dictionary's integer, which must fit 32 bits.
int32_t Integer(const TSLNamedCollection& dictionary, const char* key) {
  // Read as 64 bits first, so that a value too large raises instead of being cut: 4294967297 would
  // otherwise become 1.
  const int64_t value = dictionary.GetInteger(key);
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
    throw Exception(Format("%s %lld out of range", key, static_cast<long long>(value)));
  }
  return static_cast<int32_t>(value);
}
}  // namespace

// Tells only the first fault, in the order of the tests.
std::string TOsciDescription::Fault() const {
  if (AddrRes < 1 || AddrRes > 4) return Format("AddrRes = %d", AddrRes);
  // Written as a negated comparison so that NaN fails too; infinity is caught by isfinite.
  if (!(IncrTime > 0) || !std::isfinite(IncrTime)) return "IncrTime = " + FloatToStr(IncrTime);
  if (MaxBufSize < 1 || MaxBufSize > 0xFFFF) return Format("MaxBufSize = %d", MaxBufSize);
  if (ChanCount < 1 || ChanCount > kMaxChannels) return Format("ChanCount = %d", ChanCount);
  if (TrigChanCount < 0 || TrigChanCount > kMaxTriggers) {
    return Format("TrigChanCount = %d", TrigChanCount);
  }
  return "";
}

void TOsciDescription::LoadFromDictionary(const TSLNamedCollection& dictionary) {
  // The fields are filled one by one: when a later key raises, the earlier ones already hold their
  // new values.
  AddrRes = Integer(dictionary, "AddrRes");
  IncrTime = dictionary.GetReal("IncrTime");
  MaxBufSize = Integer(dictionary, "MaxBufSize");
  ChanCount = Integer(dictionary, "ChanCount");
  TrigChanCount = Integer(dictionary, "TrigChanCount");
}

void TOsciDescription::SaveToDictionary(TSLNamedCollection& dictionary) const {
  dictionary.SetInteger("AddrRes", AddrRes);
  dictionary.SetReal("IncrTime", IncrTime);
  dictionary.SetInteger("MaxBufSize", MaxBufSize);
  dictionary.SetInteger("ChanCount", ChanCount);
  dictionary.SetInteger("TrigChanCount", TrigChanCount);
}

}  // namespace tav
