#pragma once

#include <functional>
#include <string>

namespace tav {

// The path as it fits into max_width pixels by the measure: whole when it fits, else with its
// leading folders replaced by "..." one by one ("...\Sub\File.sct"), and when the file name
// alone still does not fit, the file name cut at its end. Backslashes and slashes both part
// folders.
std::string ShortenPath(const std::string& path, int max_width,
                        const std::function<int(const std::string&)>& measure);

}  // namespace tav
