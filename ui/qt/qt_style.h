#pragma once

#include <QtWidgets/QProxyStyle>

namespace tav {

// The Fusion style, which Qt draws with where the desktop names no style of its own, with the
// square of a check box framed halfway between the window's ground and its text: Fusion's own
// grey is barely apart from the ground, so that a ticked box reads as a lone tick. What it draws
// for the keyboard's focus stays.
class TQtStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

}  // namespace tav
