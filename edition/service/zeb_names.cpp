/*
 * Builds three name tables, indexed by number, when the program starts. State and warning names
 * are a prefix with a running index; the error table is filled with a placeholder and then
 * overwritten where a name is known. The tables are filled by running code, so initialisers of
 * globals in other source files cannot count on them being ready.
 */
#include "edition/service/zeb_names.h"

#include <utility>

namespace tav {

namespace {

template <size_t Count>
std::array<std::string, Count> NumberedNames(const std::string& prefix) {
  std::array<std::string, Count> names;
  // The number is the array index without padding, so the prefix "state" gives "state7" at 7.
  for (size_t i = 0; i < Count; ++i) names[i] = prefix + std::to_string(i);
  return names;
}

}  // namespace

const std::array<std::string, 16> ZebStateNames = NumberedNames<16>("state");

const std::array<std::string, 16> ZebWarningNames = NumberedNames<16>("Warn");

// The lambda is called once on the spot, which lets a table filled step by step still be const.
const std::array<std::string, 97> ZebErrorNames = [] {
  std::array<std::string, 97> names;
  // Filling first gives the gaps in the list below a text too: 9, 15 and 31, for example, keep the
  // placeholder.
  names.fill("RESERVED_ERR");
  const std::pair<size_t, const char*> named[] = {
      {0, "NO_ERR"},
      {1, "SIG_SUPPLY_LOW_ERR"},
      {2, "SIG_SUPPLY_HIGH_ERR"},
      {3, "PWR_VOL_LOW_ERR"},
      {4, "PWR_VOL_HIGH_ERR"},
      {5, "BLEEDER_MISSING_ERR"},
      {6, "PTC_TEMP_ERR"},
      {7, "POS_MIN_POS_ERR"},
      {8, "POS_MAX_POS_ERR"},
      {10, "SENS_MISS_ERR"},
      {11, "POS_FOLLOW_ERR"},
      {12, "POS_STAT_FOLLOW_ERR"},
      {13, "OVER_CURRENT_ERROR"},
      {14, "SUP_DO_MISS"},
      {16, "RUV_TEMP_ERR_0"},
      {17, "RUV_TEMP_ERR_1"},
      {18, "RUV_TEMP_ERR_2"},
      {19, "RUV_TEMP_ERR_3"},
      {20, "RUV_TEMP_ERR_4"},
      {21, "RUV_TEMP_ERR_5"},
      {22, "RUV_TEMP_ERR_6"},
      {23, "RUV_TEMP_ERR_7"},
      {24, "RUV_PWR_ERR_PH1_P"},
      {25, "RUV_PWR_ERR_PH1_N"},
      {26, "RUV_PWR_ERR_PH2_P"},
      {27, "RUV_PWR_ERR_PH2_N"},
      {28, "RUV_DO_IC_FUSE_BLOW"},
      {29, "RUV_MOT_5VA_FUSE_BLOW"},
      {30, "RUV_MOT_AGND_FUSE_BLOW"},
      {32, "MOT_TEMPSENS_ERR"},
      {33, "MOTOR_MISS_ERR"},
      {34, "SLIDER_MISS_ERR"},
      {35, "MOT_TEMPCALC_ERR"},
      {36, "BLEEDER_HOT_CALC_ERR"},
      {40, "ERR_PH1_P_SHORT_TO_GND"},
      {41, "ERR_PH1_N_SHORT_TO_GND"},
      {42, "ERR_PH2_P_SHORT_TO_GND"},
      {43, "ERR_PH2_N_SHORT_TO_GND"},
      {44, "ERR_P_SHORT_PH1_TO_PH2"},
      {48, "ERR_USER_WIRE_PH1P_TO_PH2P"},
      {49, "ERR_USER_WIRE_PH1P_TO_PH2N"},
      {50, "ERR_USER_WIRE_BROKEN_PH1P_TO_PH1N"},
      {51, "ERR_USER_WIRE_PH2P_TO_PH1P"},
      {52, "ERR_USER_WIRE_PH2P_TO_PH2N"},
      {53, "ERR_USER_WIRE_BROKEN_PH2P_TO_PH2N"},
      {54, "ERR_USER_WRONG_MOT_TYPE_PH3"},
      {55, "ERR_USER_WRONG_MOT_TYPE_LIN"},
      {56, "ERR_USER_WRONG_MOT_TYPE_1PH"},
      {64, "ERR_DIG_OUT_1_ERR_STATUS"},
      {65, "ERR_DIG_OUT_2_ERR_STATUS"},
      {66, "ERR_DIG_OUT_3_ERR_STATUS"},
      {67, "ERR_DIG_OUT_FAN_ERR_STATUS"},
      {96, "ENC_SIM_FREQ_ERR"},
  };
  // The index is not checked, so a number above 96 would write past the array; a higher number
  // needs a larger size here and in the header.
  for (const auto& [number, name] : named) names[number] = name;
  return names;
}();

}  // namespace tav
