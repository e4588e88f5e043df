#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Makes the views of the devices' own nodes; the device manager hands it to every device's item.
// Each view owns its form.
class TDeviceInfoFormFactory : public TApplicationViewFactory {
 public:
  TDeviceInfoFormFactory();
  ~TDeviceInfoFormFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;
};

}  // namespace tav
