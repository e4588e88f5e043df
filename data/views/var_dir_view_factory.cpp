/*
 * Hands out variable section views, each a TFormView around a TVarDirViewForm, and destroys them
 * when the factory goes.
 */
#include "data/views/var_dir_view_factory.h"

#include "device/views/form_view.h"
#include "data/views/var_dir_view_form.h"

namespace tav {

TVarDirViewFactory::TVarDirViewFactory() = default;

TVarDirViewFactory::~TVarDirViewFactory() { DestroyViews(); }

std::unique_ptr<TApplicationView> TVarDirViewFactory::CreateView() {
  return std::make_unique<TFormView<TVarDirViewForm>>(*this);
}

}  // namespace tav
