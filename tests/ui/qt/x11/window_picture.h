#pragma once

#include <QtCore/QRect>

class QWidget;

namespace tav::test {

// The share of a window's pixels, outside the part left out (window coordinates), that the X
// server holds as the program painted them: near 1 for a window drawn and not covered, near 0 for
// one the server shows nothing of (a flat rectangle) or another window covers.
double ShownAsPainted(QWidget& window, const QRect& left_out = {});

}  // namespace tav::test
