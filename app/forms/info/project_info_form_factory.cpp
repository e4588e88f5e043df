/*
 * Pairs each new view with a TProjectInfoForm that lists the devices of the factory's manager. The
 * manager is held by reference, so it must outlive the factory and its views.
 */
#include "app/forms/info/project_info_form_factory.h"

#include "app/forms/info/project_info_form.h"
#include "device/views/application_view.h"

namespace tav {

namespace {

// A view with the form it shows, freed with it.
class TProjectInfoView : public TApplicationView {
 public:
  TProjectInfoView(TApplicationViewFactory& factory, TDeviceManager& devices)
      : TApplicationView(factory),
        form_(std::make_unique<TProjectInfoForm>(nullptr, *this, devices)) {}

 private:
  std::unique_ptr<TProjectInfoForm> form_;
};

}  // namespace

TProjectInfoFormFactory::TProjectInfoFormFactory(TDeviceManager& devices) : devices_(devices) {}

// The views go first, while devices_ and the rest of the factory still exist.
TProjectInfoFormFactory::~TProjectInfoFormFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TProjectInfoFormFactory::CreateView() {
  return std::make_unique<TProjectInfoView>(*this, devices_);
}

}  // namespace tav
