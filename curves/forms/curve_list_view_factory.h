#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Makes the windows of curve services, the curve list of each drive; each view owns its form.
class TCurveListViewFactory : public TApplicationViewFactory {
 public:
  TCurveListViewFactory();
  ~TCurveListViewFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;
};

}  // namespace tav
