#pragma once

#include <memory>

#include "device/views/application_view.h"
#include "device/views/application_view_factory.h"
#include "device/views/form_view.h"

namespace tav {

// Makes the views of one tool window; each view owns its form, which stays hidden while the view
// shows the form's panel beside the device tree.
template <class TViewForm>
class TFormViewFactory final : public TApplicationViewFactory {
 public:
  ~TFormViewFactory() override { DestroyViews(); }

 protected:
  std::unique_ptr<TApplicationView> CreateView() override {
    return std::make_unique<TFormView<TViewForm>>(*this);
  }
};

}  // namespace tav
