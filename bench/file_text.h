#pragma once
// The text of a file the benchmarks read (scripts, definitions); a file that is missing ends the
// benchmark with its path rather than as an empty script.
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tav::bench {

inline std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace tav::bench
