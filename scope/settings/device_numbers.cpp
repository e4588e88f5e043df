/*
 * Converts between a setup's times, levels and choices and the drive's numbers: a divider of the
 * time base, a signed delay in samples, raw trigger levels and bit codes. ReadBackTiming goes the
 * other way for the timing.
 */
#include "scope/settings/device_numbers.h"

#include <algorithm>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/real_to_int.h"
#include "scope/settings/general_settings.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

void DeriveDeviceSettings(TGeneralSettings& user, TGeneralSettings& derived, double time_base) {
  // A time base of 0 leaves both settings untouched.
  if (time_base == 0) return;
  user.IncrTime = time_base;
  derived.Assign(user);
  // n samples span n - 1 intervals. With 1001 samples, time base 0.001 and RecTime 2.9, increments
  // is 1.0, the divider 3 and the derived RecTime 3.0.
  const double increments = static_cast<double>(user.NrOfSamples - 1) * time_base;
  derived.Divider =
      static_cast<int32_t>(std::max<int64_t>(RoundToInt64(user.RecTime / increments), 1));
  derived.RecTime = increments * derived.Divider;
}

int64_t DividerOf(const TGeneralSettings& derived, double time_base) {
  const double increments = time_base * static_cast<double>(derived.NrOfSamples - 1);
  return std::max<int64_t>(RoundToInt64(derived.RecTime / increments), 1);
}

// Negative means before the trigger: 1000 samples with a pretrigger of 25 percent and no delay
// give -250.
int64_t DelaySamplesOf(const TGeneralSettings& derived, double time_base) {
  const double period = static_cast<double>(DividerOf(derived, time_base)) * time_base;
  const double before =
      derived.Pretrigger
          ? static_cast<double>(RoundToInt64(derived.PretValue * derived.NrOfSamples / 100.0)) *
                period
          : 0.0;
  const double after =
      derived.Delay ? static_cast<double>(RoundToInt64(derived.DelValue / period)) * period : 0.0;
  return RoundToInt64((after - before) / period);
}

bool HasTriggerCondition(int32_t trig_cond) {
  // Relies on the trigger conditions having consecutive values from tcTrigA to tcTrigAOrB.
  return trig_cond >= tcTrigA && trig_cond <= tcTrigAOrB;
}

uint8_t TriggerModeByte(int32_t trig_cond) {
  if (!HasTriggerCondition(trig_cond)) return 5;
  return trig_cond == tcTrigAOrB ? 0 : 4;
}

int64_t RawLevelOf(const TTriggerSettings& trigger) {
  if (trigger.VarScale == 0) {
    throw Exception(Format("the level of the trigger on '%s' cannot be converted: its scale is 0",
                           trigger.VarName));
  }
  // The fraction is dropped: level 10, offset 2 and scale 0.3 give 26.
  return TruncToInt64((trigger.Level - trigger.VarOffset) / trigger.VarScale);
}

uint8_t SizeCodeOf(int32_t var_size) { return static_cast<uint8_t>(1u << var_size); }

// Sets one bit per item from bit 0 up: 4 gives 0x0F.
uint8_t SelectionMask(int32_t count) { return static_cast<uint8_t>((1u << count) - 1); }

void ReadBackTiming(TSLNamedCollection& general, uint16_t divider, int16_t delay, double time_base,
                    int32_t samples) {
  general.SetReal("RecTime", (samples - 1) * static_cast<double>(divider) * time_base);
  general.SetBoolean("Delay", delay > 0);
  general.SetBoolean("Pretrigger", delay < 0);
  if (delay > 0) general.SetReal("DelValue", time_base * divider * delay);
  // Whole percent only: -250 of 1000 samples gives 25. A delay of 0 clears both flags and leaves
  // the stored values alone.
  if (delay < 0) general.SetInteger("PretValue", RoundToInt64(-delay * 100.0 / samples));
}

}  // namespace tav
