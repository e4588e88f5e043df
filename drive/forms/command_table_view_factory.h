#pragma once

#include "drive/forms/command_table_view_form.h"
#include "drive/forms/ring_view_factory.h"

namespace tav {

using TCommandTableViewFactory = TRingViewFactory<TCommandTableViewForm>;

}  // namespace tav
