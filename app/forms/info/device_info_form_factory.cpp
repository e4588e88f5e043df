/*
 * Pairs each new view with a TDeviceInfoForm built on that same view.
 */
#include "app/forms/info/device_info_form_factory.h"

#include "app/forms/info/device_info_form.h"
#include "device/views/application_view.h"

namespace tav {

namespace {

// A view with the form it shows, freed with it.
class TDeviceInfoView : public TApplicationView {
 public:
  // The base is built before form_, as the form's constructor already hands its panel to the view.
  explicit TDeviceInfoView(TApplicationViewFactory& factory)
      : TApplicationView(factory), form_(std::make_unique<TDeviceInfoForm>(nullptr, *this)) {}

 private:
  std::unique_ptr<TDeviceInfoForm> form_;
};

}  // namespace

TDeviceInfoFormFactory::TDeviceInfoFormFactory() = default;

// The views go first, while the factory they were built with still exists.
TDeviceInfoFormFactory::~TDeviceInfoFormFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TDeviceInfoFormFactory::CreateView() {
  return std::make_unique<TDeviceInfoView>(*this);
}

}  // namespace tav
