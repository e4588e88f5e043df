/*
 * Wraps a new setups window in a form view on request, and destroys the factory's views from its
 * own destructor.
 */
#include "scope/forms/osci_items_view_factory.h"

#include "device/views/form_view.h"
#include "scope/forms/osci_items_view_form.h"

namespace tav {

TOsciItemsViewFactory::TOsciItemsViewFactory() = default;

TOsciItemsViewFactory::~TOsciItemsViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TOsciItemsViewFactory::CreateView() {
  return std::make_unique<TFormView<TOsciItemsViewForm>>(*this);
}

}  // namespace tav
