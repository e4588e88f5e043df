#pragma once

#include <cstdint>
#include <memory>

#include "tools/layout/context/pl_view_context.h"
#include "ui/controls/paint_box.h"

namespace tav {

class TPLDocument;

// A control that shows a layout document at a scale, scrolled to a layout position. Painting
// does not lay out: its owner calls Layout (or ScrollTo) when the document or the scale
// changed. OnPaint draws over the document (a focus rectangle, a cursor).
class TPLViewControl : public TPaintBox {
 public:
  explicit TPLViewControl(TComponent* owner) : TPaintBox(owner) {}

  void SetDocument(TPLDocument* document) { context_.SetDocument(document); }
  // Units layout units show as Pixels pixels; on a control without area, from its first resize
  // that gives it one.
  void SetScale(int32_t units, int32_t pixels);
  void ScrollTo(int32_t x, int32_t y);  // the layout position at the top left corner
  void Layout();

  int32_t GetVisibleWidth() const { return context_.UnscaleX(Width()); }
  int32_t GetVisibleHeight() const { return context_.UnscaleY(Height()); }
  int32_t ScaleX(int32_t length) const { return context_.ScaleX(length); }
  int32_t ScaleY(int32_t length) const { return context_.ScaleY(length); }
  int32_t UnscaleX(int32_t pixels) const { return context_.UnscaleX(pixels); }
  int32_t UnscaleY(int32_t pixels) const { return context_.UnscaleY(pixels); }
  TPLViewContext& Context() { return context_; }

  TNotifyEvent OnResize;

  void UserPaint(TCanvas& canvas) override;

 protected:
  void Resized() override;

 private:
  // Runs the work with the context on the canvas.
  template <typename Work>
  void On(TCanvas& canvas, Work&& work);

  TPLViewContext context_;
  int32_t units_ = 0;
  int32_t pixels_ = 0;
  bool scale_pending_ = false;
};

}  // namespace tav
