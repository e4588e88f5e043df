#pragma once

#include <cstdint>

namespace tav {

class TGeneralSettings;
class TSLNamedCollection;
class TTriggerSettings;

// The arithmetic between a setup and the numbers its drive takes or reports. T is the drive's
// time base in seconds; rounding is to the nearest integer, halves to even.

// With T not 0: the user setup's IncrTime becomes T, the derived setup a copy of it whose
// Divider is round(RecTime / ((NrOfSamples - 1) × T)), at least 1, and whose RecTime is
// (NrOfSamples - 1) × T × Divider. Nothing with T 0.
void DeriveDeviceSettings(TGeneralSettings& user, TGeneralSettings& derived, double time_base);

// round(RecTime / (T × (NrOfSamples - 1))) of a derived setup, at least 1.
int64_t DividerOf(const TGeneralSettings& derived, double time_base);
// The samples between the trigger and the first sample, negative for a pretrigger.
int64_t DelaySamplesOf(const TGeneralSettings& derived, double time_base);
// Whether the condition asks for a trigger at all.
bool HasTriggerCondition(int32_t trig_cond);
// 5 (no trigger) for none, 4 (both must hold) for A, B and A and B, 0 for A or B.
uint8_t TriggerModeByte(int32_t trig_cond);
// trunc((Level - VarOffset) / VarScale); a scale of 0 raises.
int64_t RawLevelOf(const TTriggerSettings& trigger);
// The size code of a variable of VarSize bytes: 1 shl VarSize.
uint8_t SizeCodeOf(int32_t var_size);
// The mask that selects count channels or triggers: 2^count - 1.
uint8_t SelectionMask(int32_t count);

// The timing keys of a settings dictionary ("RecTime", "Delay", "Pretrigger", "DelValue",
// "PretValue") from the drive's divider, delay word, time base and number of samples.
void ReadBackTiming(TSLNamedCollection& general, uint16_t divider, int16_t delay, double time_base,
                    int32_t samples);

}  // namespace tav
