/*
 * Makes form views around the parameter list form, and destroys them while this class's part of
 * the object still exists.
 */
#include "data/views/par_app_view_factory.h"

#include "device/views/form_view.h"
#include "data/views/par_app_view_form.h"

namespace tav {

TParAppViewFactory::TParAppViewFactory() = default;

TParAppViewFactory::~TParAppViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TParAppViewFactory::CreateView() {
  return std::make_unique<TFormView<TParAppViewForm>>(*this);
}

}  // namespace tav
