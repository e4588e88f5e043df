#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

class TDeviceManager;

// Makes the views of the root "Project", which list the devices of the manager that holds the
// factory. Each view owns its form.
class TProjectInfoFormFactory : public TApplicationViewFactory {
 public:
  explicit TProjectInfoFormFactory(TDeviceManager& devices);
  ~TProjectInfoFormFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;

 private:
  TDeviceManager& devices_;
};

}  // namespace tav
