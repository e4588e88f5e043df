#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Makes the parameter lists that the device tree window shows for parameter directories; the
// parameter manager hands it to every directory's item. Each view owns its form.
class TParAppViewFactory : public TApplicationViewFactory {
 public:
  TParAppViewFactory();
  ~TParAppViewFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;
};

}  // namespace tav
