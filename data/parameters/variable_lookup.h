#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tav {

// What the parameter service asks of its device's "VariableService" when it resolves the UPIDs
// that its help texts name: the UPID text and the name of the variable with a key.
class TVariableLookup {
 public:
  struct TNames {
    std::string UPIDText;
    std::string Name;
  };

  // Nothing when no variable has the key.
  virtual std::optional<TNames> FindVariableNames(int32_t key) const = 0;

 protected:
  ~TVariableLookup() = default;
};

}  // namespace tav
