#include "data/views/par_app_view_factory.h"

#include "data/views/par_app_view_form.h"
#include "device/views/application_view.h"

namespace tav {

namespace {

// A view with the form it shows, freed with it.
class TParAppView : public TApplicationView {
 public:
  explicit TParAppView(TApplicationViewFactory& factory)
      : TApplicationView(factory), form_(std::make_unique<TParAppViewForm>(nullptr, *this)) {}

 private:
  std::unique_ptr<TParAppViewForm> form_;
};

}  // namespace

TParAppViewFactory::TParAppViewFactory() = default;

TParAppViewFactory::~TParAppViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TParAppViewFactory::CreateView() {
  return std::make_unique<TParAppView>(*this);
}

}  // namespace tav
