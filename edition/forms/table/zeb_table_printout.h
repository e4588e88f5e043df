#pragma once

namespace tav {

class TPrinter;
class TZebAppForm;

// The printed configuration of the table window's drive: its settings and limits as the window
// shows them, the position table, and the actuator, gain, IO and regeneration-resistor setup,
// every label in the window's language. Header "<ConfigName> - <table name>", footer
// "<PageCaption> <page>/<pages>".
class TZebTablePrintout {
 public:
  // The window must be bound.
  static void Print(const TZebAppForm& form, TPrinter& printer);
};

}  // namespace tav
