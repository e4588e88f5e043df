/*
 * Measures a text in its document font and draws it at Left and Top. Measuring sets the size and
 * anchor offsets but does not move the text; a line that holds it does that afterwards through
 * SetAnchorX and SetAnchorY.
 */
#include "tools/layout/elements/pl_text.h"

#include <utility>

#include "tools/layout/context/pl_context.h"
#include "tools/layout/document/pl_font.h"

namespace tav {

TPLText::TPLText(int32_t x, int32_t y, std::string text) : Text(std::move(text)) {
  // The anchor offsets are still 0 here, so x and y become Left and Top as they are.
  SetAnchorX(x);
  SetAnchorY(y);
}

void TPLText::Process(TPLPhase phase, TPLContext& context) {
  if (phase == phMeasure) Measure(context);
  if (phase == phDraw) Draw(context);
}

void TPLText::Measure(TPLContext& context) {
  context.SelectFont(FontIndex);
  const TPLExtent extent = context.TextExtent(Text);
  Width = extent.Width;
  Height = extent.Height;
  const TPLFont& font = context.GetFont(FontIndex);
  Ascent = font.GetAscent();
  // The text box puts this gap before the next frame on the line.
  SpaceAfter = font.GetSpaceWidth();
  switch (HorzAnchor) {
    case 1:
      AnchorX = Width / 2;
      break;
    case 2:
      AnchorX = Width;
      break;
    default:
      AnchorX = 0;
  }
  switch (VertAnchor) {
    case 1:
      AnchorY = font.GetInternalLeading();
      break;
    case 2:
      AnchorY = font.GetMiddle();
      break;
    case 3:
      AnchorY = font.GetAscent();
      break;
    case 4:
      AnchorY = font.GetHeight();
      break;
    default:
      AnchorY = 0;
  }
}

void TPLText::Draw(TPLContext& context) {
  const TPoint saved = context.PushOrigin(Left, Top);
  context.SelectFont(FontIndex);
  // Left and Top already include the anchor, so the text starts at the pushed origin.
  context.TextOut(0, 0, Text);
  context.RestoreOrigin(saved);
}

}  // namespace tav
