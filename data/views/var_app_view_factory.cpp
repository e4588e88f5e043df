/*
 * Supplies variable watch windows, each a TVarAppViewForm inside a TFormView.
 */
#include "data/views/var_app_view_factory.h"

#include "device/views/form_view.h"
#include "data/views/var_app_view_form.h"

namespace tav {

TVarAppViewFactory::TVarAppViewFactory() = default;

// Destroys the views while this object is still a complete TVarAppViewFactory.
TVarAppViewFactory::~TVarAppViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TVarAppViewFactory::CreateView() {
  return std::make_unique<TFormView<TVarAppViewForm>>(*this);
}

}  // namespace tav
