#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Makes the graph windows of oscilloscope setups; each view owns its form.
class TOsciGraphViewFactory : public TApplicationViewFactory {
 public:
  TOsciGraphViewFactory();
  ~TOsciGraphViewFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;
};

}  // namespace tav
