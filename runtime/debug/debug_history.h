#pragma once

#include <string>
#include <vector>

namespace tav {

// The process-wide history of the newest 6000 debug lines, newest first, kept whatever the
// debug mode.
constexpr size_t kDebugHistoryLines = 6000;

void AddDebugHistoryLine(const std::string& text);
std::vector<std::string> GetDebugHistory();  // newest first
void ClearDebugHistory();

// Seconds since the program loaded, formatted "%10.3f".
std::string GetTimeStampText();

// Each byte as two upper-case hexadecimal digits and a blank: {1, 165} gives "01 A5 ".
std::string ShortStringToHex(const std::string& bytes);

}  // namespace tav
