#pragma once

#include <array>
#include <functional>
#include <string>

#include "ui/controls/graph/diagram.h"
#include "ui/controls/graph/label_descriptor.h"
#include "ui/controls/paint_box.h"

namespace tav {

class TGraphObject;
class TLabel;

using TShowPositionEvent = std::function<void(double x, double y)>;
using TOrigChangeEvent = std::function<void(double origin)>;

// A chart of up to four curves over a grid, with an X axis below and two Y axes, Y1 left and Y2
// right, each with tick labels and a caption; dragging with the left button pans the view. It
// keeps no points: each curve's TGraphObject delivers them while the chart paints, and an origin
// and a value per division map them to pixels. The tick labels and captions take the control's
// font; the info label is a label control on the chart's parent, centred over the diagram.
class TGraphControl : public TPaintBox {
 public:
  static constexpr int kGraphs = TDiagram::kCurves;
  enum TAxis { kAxisX, kAxisY1, kAxisY2 };

  explicit TGraphControl(TComponent* owner);

  // The axis value at the diagram's left (X) or bottom (Y) edge.
  double Origin(TAxis axis) const { return origin_[axis]; }
  void SetOrigin(TAxis axis, double origin);
  double DivValue(TAxis axis) const { return div_value_[axis]; }
  void SetDivValue(TAxis axis, double value);
  // Axis value per pixel.
  double Scale(TAxis axis) const { return scale_[axis]; }
  const TLabelDescriptor& Labels(TAxis axis) const { return descriptors_[axis]; }
  // Tick labels this many "0" wide; 0 or less shows none.
  void SetLabDigits(TAxis axis, int digits);
  void SetLabFormat(TAxis axis, const std::string& format);  // a FormatFloat picture
  void SetCaption(TAxis axis, const std::string& caption);

  double OriginX() const { return Origin(kAxisX); }
  double OriginY1() const { return Origin(kAxisY1); }
  double OriginY2() const { return Origin(kAxisY2); }
  void SetOriginX(double origin) { SetOrigin(kAxisX, origin); }
  void SetOriginY1(double origin) { SetOrigin(kAxisY1, origin); }
  void SetOriginY2(double origin) { SetOrigin(kAxisY2, origin); }
  double DivValueX() const { return DivValue(kAxisX); }
  double DivValueY1() const { return DivValue(kAxisY1); }
  double DivValueY2() const { return DivValue(kAxisY2); }
  void SetDivValueX(double value) { SetDivValue(kAxisX, value); }
  void SetDivValueY1(double value) { SetDivValue(kAxisY1, value); }
  void SetDivValueY2(double value) { SetDivValue(kAxisY2, value); }
  void SetLabDigitsX(int digits) { SetLabDigits(kAxisX, digits); }
  void SetLabDigitsY1(int digits) { SetLabDigits(kAxisY1, digits); }
  void SetLabDigitsY2(int digits) { SetLabDigits(kAxisY2, digits); }
  void SetLabFormatX(const std::string& format) { SetLabFormat(kAxisX, format); }
  void SetLabFormatY1(const std::string& format) { SetLabFormat(kAxisY1, format); }
  void SetLabFormatY2(const std::string& format) { SetLabFormat(kAxisY2, format); }
  void SetCaptionX(const std::string& caption) { SetCaption(kAxisX, caption); }
  void SetCaptionY1(const std::string& caption) { SetCaption(kAxisY1, caption); }
  void SetCaptionY2(const std::string& caption) { SetCaption(kAxisY2, caption); }
  void SetCaptionY1Color(TColor color);
  void SetCaptionY2Color(TColor color);

  // The size of a grid division in pixels (at least 1); the chart lays out anew and keeps the
  // values per division, so the scales follow.
  int DivWidth() const { return div_width_; }
  int DivHeigth() const { return div_height_; }
  void SetDivWidth(int width);
  void SetDivHeigth(int height);
  // After the last layout.
  int DivCountX() const { return diagram_.DivCountX(); }
  int DivCountY() const { return diagram_.DivCountY(); }
  int GridWidth() const { return diagram_.GridWidth(); }
  int GridHeight() const { return diagram_.GridHeight(); }
  const TDiagram& Diagram() const { return diagram_; }

  TLabel* InfoLabel() const { return info_label_; }
  void SetInfoLabelText(const std::string& text);

  // The curve of slot Index (1 to 4; else raises "Index Error"), or none; the chart does not own it.
  void SetGraph(int index, TGraphObject* graph);
  TGraphObject* Graph(int index) const;

  // The values under the mouse in X and Y1, and in X and Y2.
  TShowPositionEvent OnShowPos1;
  TShowPositionEvent OnShowPos2;
  // An origin that a drag moved.
  TOrigChangeEvent OnOrigXChange;
  TOrigChangeEvent OnOrigY1Change;
  TOrigChangeEvent OnOrigY2Change;

  // Lays the margins, the grid, the labels and the captions out on the control's size.
  void Resize();

  void UserPaint(TCanvas& canvas) override;
  void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void UserMouseMove(TShiftState shift, int x, int y) override;
  void UserMouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 protected:
  void Resized() override { Resize(); }

 private:
  void ConnectDiagram();
  void UpdateScales();
  void LayoutLabels();
  void UpdateLabelValues();
  void CentreInfoLabel();
  void GetFirst(int n, int& x, int& y, bool& valid);
  void GetNext(int n, int& x, int& y, bool& valid);
  void Move(int dx, int dy);
  void ShowPos(int x, int y);
  void FollowMouse(int x, int y);  // the cursor for the mouse at (x, y)

  TDiagram diagram_;
  std::array<TLabelDescriptor, 3> descriptors_{TLabelDescriptor(TLabelDescriptor::kBottom),
                                               TLabelDescriptor(TLabelDescriptor::kLeft),
                                               TLabelDescriptor(TLabelDescriptor::kRight)};
  std::array<double, 3> origin_{};
  std::array<double, 3> div_value_{};
  std::array<double, 3> scale_{};
  int div_width_ = 50;
  int div_height_ = 40;
  std::array<TGraphObject*, kGraphs> graphs_{};
  TLabel* info_label_;
};

}  // namespace tav
