#pragma once

#include "tools/layout/elements/pl_object.h"

namespace tav {

// An inline control element of a text box's flow; it draws nothing.
class TPLControl : public TPLObject {
 public:
  void Process(TPLPhase, TPLContext&) override {}
};

// Moves the line on to the next tab position of the box.
class TPLHorzTab : public TPLControl {
 public:
  TFlowRole FlowRole() const override { return frTab; }
};

// Ends the line.
class TPLLineBreak : public TPLControl {
 public:
  TFlowRole FlowRole() const override { return frBreak; }
};

}  // namespace tav
