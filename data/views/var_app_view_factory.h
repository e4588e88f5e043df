#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Makes the variable watch windows that the device tree window shows for variable sections; the
// variable manager hands it to every section's item. Each view owns its form.
class TVarAppViewFactory : public TApplicationViewFactory {
 public:
  TVarAppViewFactory();
  ~TVarAppViewFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;
};

}  // namespace tav
