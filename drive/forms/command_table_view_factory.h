#pragma once

#include "drive/forms/command_table_view_form.h"
#include "drive/forms/form_view_factory.h"

namespace tav {

using TCommandTableViewFactory = TFormViewFactory<TCommandTableViewForm>;

}  // namespace tav
