/*
 * Creates curve windows as form views that are handed this factory.
 */
#include "curves/forms/curve_view_factory.h"

#include "curves/forms/curve_view_form.h"
#include "device/views/form_view.h"

namespace tav {

TCurveViewFactory::TCurveViewFactory() = default;

// Views go while this class is still intact.
TCurveViewFactory::~TCurveViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TCurveViewFactory::CreateView() {
  return std::make_unique<TFormView<TCurveViewForm>>(*this);
}

}  // namespace tav
