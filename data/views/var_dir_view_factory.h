#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Makes the variable sections that the device tree window shows for a variable service; the
// variable manager hands it to the service's item. Each view owns its form.
class TVarDirViewFactory : public TApplicationViewFactory {
 public:
  TVarDirViewFactory();
  ~TVarDirViewFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;
};

}  // namespace tav
