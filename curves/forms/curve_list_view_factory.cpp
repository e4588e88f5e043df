/*
 * Supplies the curve list form wrapped as an application view, built with a reference to this
 * factory.
 */
#include "curves/forms/curve_list_view_factory.h"

#include "curves/forms/curve_list_view_form.h"
#include "device/views/form_view.h"

namespace tav {

TCurveListViewFactory::TCurveListViewFactory() = default;

// The views are destroyed here, while the factory they refer to is still whole.
TCurveListViewFactory::~TCurveListViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TCurveListViewFactory::CreateView() {
  return std::make_unique<TFormView<TCurveListViewForm>>(*this);
}

}  // namespace tav
