#pragma once

#include "drive/forms/err_view_form.h"
#include "drive/forms/form_view_factory.h"
#include "drive/forms/msg_view_form.h"

namespace tav {

using TErrViewFactory = TFormViewFactory<TErrViewForm>;
using TMsgViewFactory = TFormViewFactory<TMsgViewForm>;

}  // namespace tav
