#include "scope/forms/osci_graph_view_factory.h"

#include "device/views/application_view.h"
#include "scope/forms/osci_graph_view.h"

namespace tav {

namespace {

// A view with the graph window it shows, freed with it.
class TOsciGraphApplicationView : public TApplicationView {
 public:
  explicit TOsciGraphApplicationView(TApplicationViewFactory& factory)
      : TApplicationView(factory), form_(std::make_unique<TOsciGraphView>(nullptr, *this)) {}

 private:
  std::unique_ptr<TOsciGraphView> form_;
};

}  // namespace

TOsciGraphViewFactory::TOsciGraphViewFactory() = default;

TOsciGraphViewFactory::~TOsciGraphViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TOsciGraphViewFactory::CreateView() {
  return std::make_unique<TOsciGraphApplicationView>(*this);
}

}  // namespace tav
