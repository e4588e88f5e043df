#pragma once

#include <cstdint>

#include "runtime/objects/ref_obj.h"

namespace tav {

class TPLContext;

// The passes of a layout run: elements measure and arrange themselves, then a pass that no
// element acts on, then they draw.
enum TPLPhase : uint8_t { phMeasure = 1, phArrange = 2, phDraw = 3 };

// The base of every layout object: reference-counted, processed pass by pass through a context.
class TPLObject : public TRefObj {
 public:
  // What an object is to a text box's line flow: placed like a word, a tab, an end of line, or
  // nothing that takes room.
  enum TFlowRole : uint8_t { frNone, frFrame, frTab, frBreak };

  virtual void Process(TPLPhase phase, TPLContext& context) = 0;
  virtual TFlowRole FlowRole() const { return frNone; }
};

}  // namespace tav
