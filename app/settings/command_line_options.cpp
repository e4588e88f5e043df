/*
 * Sorts the command line into switches, arguments and duplicate errors once, in the constructor;
 * the other methods only look things up. The parameters are also kept as written, since Parameter
 * and StartMode go by position.
 */
#include "app/settings/command_line_options.h"

#include <algorithm>

#include "runtime/text/format.h"

namespace tav {

TCommandLineOptions::TCommandLineOptions(std::vector<std::string> parameters)
    : parameters_(std::move(parameters)) {
  for (const std::string& parameter : parameters_) {
    if (!parameter.starts_with("-")) {
      arguments_.push_back(parameter);
      continue;
    }
    const size_t colon = parameter.find(':');
    // For "-File:a:b" the colon is at 5, so the name is the 4 characters "File" and the value
    // "a:b"; only the first colon separates.
    const std::string name = parameter.substr(1, colon == std::string::npos ? colon : colon - 1);
    const std::string value = colon == std::string::npos ? "" : parameter.substr(colon + 1);
    // Has sees just the switches stored so far, which is how the first one wins.
    if (Has(name)) {
      errors_.push_back(Format("Error: Command Line Parameter Duplication of '-%s'", name));
    } else {
      switches_.emplace_back(name, value);
    }
  }
}

bool TCommandLineOptions::Has(const std::string& name) const {
  return std::any_of(switches_.begin(), switches_.end(),
                     [&](const auto& entry) { return SameText(entry.first, name); });
}

std::string TCommandLineOptions::Value(const std::string& name) const {
  for (const auto& [switch_name, value] : switches_) {
    if (SameText(switch_name, name)) return value;
  }
  return "";
}

std::string TCommandLineOptions::Parameter(size_t position) const {
  // Position 1 is parameters_[0]; position 0 gives an empty text too.
  return position >= 1 && position <= parameters_.size() ? parameters_[position - 1] : "";
}

TStartMode TCommandLineOptions::StartMode() const {
  const std::string mode = UpperCase(Parameter(1));
  if (mode == "CLIENT") return smClient;
  if (mode == "SERVER") return smServer;
  if (mode == "DEVELOP") return smDevelop;
  return smNormal;
}

}  // namespace tav
