#pragma once

#include "drive/forms/control_panel_form.h"
#include "drive/forms/form_view_factory.h"

namespace tav {

using TControlPanelViewFactory = TFormViewFactory<TControlPanelForm>;

}  // namespace tav
