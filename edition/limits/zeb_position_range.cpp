/*
 * Tests a raw position against two inclusive bounds and builds the refusal from three language
 * texts, with the texts of the bounds set between them.
 */
#include "edition/limits/zeb_position_range.h"

#include "edition/manager/zeb_manager.h"

namespace tav {

std::string CheckPositionRange(int64_t raw, int64_t lowest, int64_t highest,
                               const std::string& lowest_text, const std::string& highest_text) {
  if (raw >= lowest && raw <= highest) return "";
  return ZebLanguageText("PosRangeMsg1") + lowest_text + ZebLanguageText("PosRangeMsg2") +
         highest_text + ZebLanguageText("PosRangeMsg3");
}

}  // namespace tav
