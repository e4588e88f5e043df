#pragma once

#include <cstdint>
#include <functional>

#include "tools/layout/context/pl_context.h"

namespace tav {

class TPrinter;

// Lays a document out for a printer and prints it page by page. Layout point (0, 0) is the
// paper's top left corner, whatever the printer's unprintable border.
class TPLPrintContext : public TPLContext {
 public:
  TPLPrintContext();  // on the application's printer
  explicit TPLPrintContext(TPrinter& printer);
  ~TPLPrintContext() override;  // aborts a job it left open

  // The page size from the printer in 1/N mm and the mapping to its pixels.
  void SetupPrinter(int32_t units_per_millimetre);
  void BeginPrint();  // raises "already printing" while a job is open
  // Lays the document out and prints every page. A failure aborts the job before it is raised.
  void FinishPrint();
  void AbortPrint();
  bool Printing() const { return printing_; }

  void Layout() override;  // on the printer's canvas

  // Called before each page is drawn, with its index and the page count; the document is laid
  // out again after it, so that it may change what every page shows (a footer's page number).
  std::function<void(int32_t page, int32_t pages)> BeforePage;

 private:
  TPrinter& printer_;
  bool printing_ = false;
};

}  // namespace tav
