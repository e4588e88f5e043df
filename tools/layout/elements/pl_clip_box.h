#pragma once

#include <cstdint>

#include "tools/layout/elements/pl_border.h"
#include "tools/layout/elements/pl_collection.h"
#include "tools/layout/elements/pl_frame.h"

namespace tav {

// A box that holds elements and clips them when drawn, optionally framed by a border whose
// spaces lie inside its Width and Height. With AutoWidth or AutoHeight it takes the size of
// its content. An invisible box takes no room in a line and draws nothing.
class TPLClipBox : public TPLFrame {
 public:
  TPLCollection& Elements() { return elements_; }
  const TPLCollection& Elements() const { return elements_; }

  bool AutoWidth = false;
  int32_t ContentWidth = 0;
  bool AutoHeight = false;
  int32_t ContentHeight = 0;

  bool Visible() const { return visible_; }
  void SetVisible(bool visible) { visible_ = visible; }

  TPLBorder* Border() const { return border_.Get(); }
  TPLBorder& GetBorder();  // created on first use
  void SetBorder(TPLBorder* border) { border_ = border; }

  // The outer size for an inner size: the border's spaces added.
  void SetWidth(int32_t width);
  void SetHeight(int32_t height);
  int32_t GetInnerWidth() const;  // 0 while invisible
  int32_t GetInnerHeight() const;

  virtual void Clear();  // lets go of every element and the border

  // Measure: the elements first, then the box arranges them and takes its automatic size.
  // Draw: the content at the inner origin, clipped to the inner area, then the border lines.
  void Process(TPLPhase phase, TPLContext& context) override;
  TFlowRole FlowRole() const override { return visible_ ? frFrame : frNone; }

 protected:
  virtual void Arrange(TPLContext& context) = 0;
  virtual void DrawContents(TPLContext& context) = 0;

 private:
  void Draw(TPLContext& context);
  void DrawBorder(TPLContext& context) const;

  TPLCollection elements_;
  bool visible_ = true;
  TRef<TPLBorder> border_;
};

}  // namespace tav
