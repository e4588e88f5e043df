/*
 * Wraps a new graph window in a form view on request, and destroys the factory's views from its
 * own destructor.
 */
#include "scope/forms/osci_graph_view_factory.h"

#include "device/views/form_view.h"
#include "scope/forms/osci_graph_view.h"

namespace tav {

TOsciGraphViewFactory::TOsciGraphViewFactory() = default;

TOsciGraphViewFactory::~TOsciGraphViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TOsciGraphViewFactory::CreateView() {
  return std::make_unique<TFormView<TOsciGraphView>>(*this);
}

}  // namespace tav
