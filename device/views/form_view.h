#pragma once

#include <memory>

#include "device/views/application_view.h"

namespace tav {

// A view with the tool window it shows, made with it and freed with it.
template <class TViewForm>
class TFormView : public TApplicationView {
 public:
  explicit TFormView(TApplicationViewFactory& factory)
      : TApplicationView(factory), form_(std::make_unique<TViewForm>(nullptr, *this)) {}

 private:
  std::unique_ptr<TViewForm> form_;
};

}  // namespace tav
