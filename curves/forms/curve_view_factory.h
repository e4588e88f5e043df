#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Makes the windows of curve entries, the view of each curve's tree entry; each view owns its form.
class TCurveViewFactory : public TApplicationViewFactory {
 public:
  TCurveViewFactory();
  ~TCurveViewFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;
};

}  // namespace tav
