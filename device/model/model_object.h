#pragma once

namespace tav {

// What a model item stands for: a device, a service, a parameter directory. The item only points
// at it; whoever walks the tree tells the kinds apart with dynamic_cast.
class TModelObject {
 public:
  virtual ~TModelObject() = default;
};

}  // namespace tav
