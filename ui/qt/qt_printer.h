#pragma once

#include <QtPrintSupport/QPrinter>
#include <memory>

#include "ui/printing/printer.h"
#include "ui/qt/qt_canvas.h"

namespace tav {

// The application's printer on Qt: a system printer, or a PDF file (A4 unless the job says
// otherwise), at the printer's full resolution. The painter's origin is the printable area's
// top left corner.
class TQtPrinter : public TPrinter {
 public:
  TQtPrinter();
  ~TQtPrinter() override;

  TPrinterCapabilities Capabilities() override;
  void BeginDoc() override;  // raises when the printer refuses the job
  void NewPage() override;
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override { return painter_ != nullptr; }
  TCanvas& Canvas() override;
  void Select(const std::string& printer_name, const std::string& file_name) override;

 private:
  void EndPainting();
  // Made on first use: a printer loads the system's print support, which a start need not wait
  // for.
  QPrinter& Device();

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;    // while a job runs
  std::unique_ptr<TQtCanvas> canvas_;    // on painter_
  std::unique_ptr<TQtMeasureCanvas> measure_canvas_;  // outside jobs
};

}  // namespace tav
