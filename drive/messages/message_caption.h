#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tav {

// The scaled text of a value in the device unit of that UUID, or empty without such a unit.
using TScaledText = std::function<std::string(int32_t uuid, int64_t value)>;

// The message caption with each "#index,number,WORD,...#" placeholder replaced by the value
// values[index] as the format word asks: "DEC" decimal, "HEX" "$" and at least four upper-case
// hexadecimal digits, "SCALED" the value in the device unit whose UUID the fourth field gives
// (decimal when there is none); any other word inserts nothing. A placeholder whose index or
// number is no decimal integer, or whose index is outside values, inserts nothing and counts in
// malformed.
std::string ExpandMessageCaption(const std::string& caption, const std::vector<int64_t>& values,
                                 const TScaledText& scaled, int32_t& malformed);

}  // namespace tav
