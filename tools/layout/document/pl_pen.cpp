/*
 * Converts the pen's layout width to device pixels when measured; other phases change nothing.
 */
#include "tools/layout/document/pl_pen.h"

#include "tools/layout/context/pl_context.h"

namespace tav {

void TPLPen::Process(TPLPhase phase, TPLContext& context) {
  if (phase == phMeasure) pen_.Width = context.ScaleY(Width);
}

}  // namespace tav
