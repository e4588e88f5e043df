#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tav {

// How the program was started, by the first parameter of its command line.
enum TStartMode : uint8_t { smNormal = 0, smClient = 1, smServer = 2, smDevelop = 3 };

// The command line: switches, each "-" and a name with ":" and a value where it takes one
// (names compare without regard to case), and arguments, the parameters without "-". A switch
// given twice keeps its first value; the second is noted as an error to show. Values that name
// files are Linux paths or program paths.
class TCommandLineOptions {
 public:
  explicit TCommandLineOptions(std::vector<std::string> parameters);

  bool Has(const std::string& name) const;
  std::string Value(const std::string& name) const;  // empty when missing or without a value
  const std::vector<std::string>& Arguments() const { return arguments_; }
  // "Error: Command Line Parameter Duplication of '-<name>'" for each switch given again.
  const std::vector<std::string>& Errors() const { return errors_; }
  // The parameter at its position from 1 as written, switches counted; empty past the end.
  std::string Parameter(size_t position) const;
  // "CLIENT", "SERVER" or "DEVELOP" in any letter case as the very first parameter.
  TStartMode StartMode() const;

 private:
  std::vector<std::string> parameters_;
  std::vector<std::pair<std::string, std::string>> switches_;
  std::vector<std::string> arguments_;
  std::vector<std::string> errors_;
};

}  // namespace tav
