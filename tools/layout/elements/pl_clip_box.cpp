/*
 * Measures, clips and draws a box of elements with an optional border. Width and Height are outer
 * sizes; the border's spaces are taken off to get the inner area in which the content is arranged
 * and drawn. Derived boxes supply Arrange and DrawContents.
 */
#include "tools/layout/elements/pl_clip_box.h"

#include "tools/layout/context/pl_context.h"

namespace tav {

TPLBorder& TPLClipBox::GetBorder() {
  if (!border_) border_ = MakeRef<TPLBorder>();
  return *border_;
}

void TPLClipBox::SetWidth(int32_t width) {
  // An inner width of 1000 with spaces of 50 on both sides gives an outer Width of 1100.
  Width = border_ ? width + border_->LeftSpace + border_->RightSpace : width;
}

void TPLClipBox::SetHeight(int32_t height) {
  Height = border_ ? height + border_->TopSpace + border_->BottomSpace : height;
}

int32_t TPLClipBox::GetInnerWidth() const {
  if (!visible_) return 0;
  return border_ ? Width - border_->LeftSpace - border_->RightSpace : Width;
}

int32_t TPLClipBox::GetInnerHeight() const {
  if (!visible_) return 0;
  return border_ ? Height - border_->TopSpace - border_->BottomSpace : Height;
}

void TPLClipBox::Clear() {
  elements_.Clear();
  border_ = nullptr;
}

void TPLClipBox::Process(TPLPhase phase, TPLContext& context) {
  if (!visible_) return;
  switch (phase) {
    case phMeasure:
      // The elements need their sizes before Arrange can place them, and Arrange sets the content
      // size that the automatic sizes take.
      elements_.Process(phase, context);
      Arrange(context);
      if (AutoHeight) SetHeight(ContentHeight);
      if (AutoWidth) SetWidth(ContentWidth);
      break;
    case phDraw:
      Draw(context);
      break;
    default:
      elements_.Process(phase, context);
  }
}

void TPLClipBox::Draw(TPLContext& context) {
  // PushOrigin hands back the previous origin, which is restored at the end so that the next
  // element starts from the same point.
  const TPoint saved = context.PushOrigin(Left, Top);
  const TPoint own = context.Origin();
  if (border_) context.PushOrigin(border_->LeftSpace, border_->TopSpace);
  context.SetClip(0, 0, GetInnerWidth(), GetInnerHeight());
  DrawContents(context);
  context.ResetClip();  // an enclosing box's clipping is not restored
  if (border_) {
    // The border lines run along the outer edge, so they are drawn from the box's own origin and
    // after the clipping to the inner area is lifted.
    context.RestoreOrigin(own);
    DrawBorder(context);
  }
  context.RestoreOrigin(saved);
}

void TPLClipBox::DrawBorder(TPLContext& context) const {
  const TPLBorder& border = *border_;
  auto line = [&context](int32_t pen, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    // Pen 0 stands for no line here, although it is a valid index in the document's pen list.
    if (pen <= 0) return;
    context.SelectPen(pen);
    context.MoveTo(x1, y1);
    context.LineTo(x2, y2);
  };
  line(border.TopPen, 0, 0, Width, 0);
  line(border.BottomPen, 0, Height, Width, Height);
  line(border.LeftPen, 0, 0, 0, Height);
  line(border.RightPen, Width, 0, Width, Height);
}

}  // namespace tav
