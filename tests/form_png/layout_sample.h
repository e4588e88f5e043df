#pragma once

#include "tools/layout/document/pl_document.h"

namespace tav::form_png {

// A page as a printout of the program shows it: a header, text wrapped in two fonts, a tabbed
// list, a bordered four-column table and a plot of two signals on a left and a right axis.
TRef<TPLDocument> SampleLayoutDocument();

}  // namespace tav::form_png
