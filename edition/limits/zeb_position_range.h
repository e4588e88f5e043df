#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The refusal of a position outside lowest..highest (raw values of one unit), in the edition's
// language: "The position must lie between <lowest_text> and <highest_text>."; "" inside. The
// texts show the bounds with their unit.
std::string CheckPositionRange(int64_t raw, int64_t lowest, int64_t highest,
                               const std::string& lowest_text, const std::string& highest_text);

}  // namespace tav
