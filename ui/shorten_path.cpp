/*
 * Tries ever shorter forms of a path and returns the first that fits by the caller's measure.
 */
#include "ui/shorten_path.h"

namespace tav {

std::string ShortenPath(const std::string& path, int max_width,
                        const std::function<int(const std::string&)>& measure) {
  if (measure(path) <= max_width) return path;
  const size_t name_start = path.find_last_of("\\/");
  if (name_start != std::string::npos) {
    const char separator = path[name_start];
    // Each step drops one more leading folder; the last keeps only the file name.
    for (size_t cut = path.find_first_of("\\/"); cut != std::string::npos;
         cut = path.find_first_of("\\/", cut + 1)) {
      // "a\b\c.txt" is tried as "...\b\c.txt", then as "...\c.txt".
      const std::string shortened = "..." + std::string(1, separator) + path.substr(cut + 1);
      if (measure(shortened) <= max_width) return shortened;
    }
  }
  // Reached when no form with folders fits. The result can be empty if not even one character
  // fits.
  std::string name = name_start == std::string::npos ? path : path.substr(name_start + 1);
  while (!name.empty() && measure(name) > max_width) name.pop_back();
  return name;
}

}  // namespace tav
