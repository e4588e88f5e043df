#pragma once

#include <memory>

#include "device/views/application_view.h"
#include "device/views/application_view_factory.h"
#include "drive/forms/err_view_form.h"
#include "drive/forms/msg_view_form.h"

namespace tav {

// Makes the views of one ring window; each view owns its form, which stays hidden until the view
// shows its panel beside the device tree.
template <class TViewForm>
class TRingViewFactory final : public TApplicationViewFactory {
 public:
  ~TRingViewFactory() override { DestroyViews(); }

 protected:
  std::unique_ptr<TApplicationView> CreateView() override { return std::make_unique<TView>(*this); }

 private:
  class TView : public TApplicationView {
   public:
    explicit TView(TApplicationViewFactory& factory)
        : TApplicationView(factory), form_(std::make_unique<TViewForm>(nullptr, *this)) {}

   private:
    std::unique_ptr<TViewForm> form_;
  };
};

using TErrViewFactory = TRingViewFactory<TErrViewForm>;
using TMsgViewFactory = TRingViewFactory<TMsgViewForm>;

}  // namespace tav
