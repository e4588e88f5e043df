#pragma once

#include <cstdint>
#include <string>

namespace tav {

// What the offline configuration wizard chose at its last OK, as the offline start of a device
// "CREATEOFFLINE" reads it: the parameter-tree file names, operating system and motion control
// trees first. The wizard installs itself in ConfWizard. GUI thread only.
class TConfWizardTrees {
 public:
  virtual ~TConfWizardTrees() = default;

  virtual int32_t GetTreeFileCount() const = 0;
  virtual std::string GetTreeFileName(int32_t index) const = 0;
};

// nullptr until the wizard exists: no trees are chosen.
extern TConfWizardTrees* ConfWizard;

}  // namespace tav
