#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Makes the setups windows of oscilloscope services; each view owns its form.
class TOsciItemsViewFactory : public TApplicationViewFactory {
 public:
  TOsciItemsViewFactory();
  ~TOsciItemsViewFactory() override;

 protected:
  std::unique_ptr<TApplicationView> CreateView() override;
};

}  // namespace tav
