/*
 * Runs print jobs on a Qt printer. A job goes from BeginDoc through any NewPage calls to EndDoc or
 * Abort, and it counts as running while painter_ is set. Canvas gives the job's canvas during a
 * job and one for measuring outside it.
 */
#include "ui/qt/qt_printer.h"

#include <QtCore/QFile>
#include <QtGui/QPageSize>
#include <cmath>

#include "runtime/exception.h"
#include "ui/qt/qt_convert.h"

namespace tav {

TQtPrinter::TQtPrinter() = default;

TQtPrinter::~TQtPrinter() { Abort(); }

QPrinter& TQtPrinter::Device() {
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

TPrinterCapabilities TQtPrinter::Capabilities() {
  const QPrinter& printer = Device();
  const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  const QRectF page_mm = printer.pageRect(QPrinter::Millimeter);
  // Rounds to the nearest instead of cutting off: 209.9 mm becomes 210.
  auto round = [](double value) { return static_cast<int>(std::lround(value)); };
  return {round(paper.width()),    round(paper.height()),    round(page.left()),
          round(page.top()),       round(page_mm.width()),   round(page_mm.height()),
          round(page.width()),     round(page.height())};
}

void TQtPrinter::BeginDoc() {
  if (Printing()) throw Exception("Printing in progress");
  QPrinter& printer = Device();
  printer.setDocName(ToQString(Title));
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(&printer)) throw Exception("The printer cannot start the job");
  // Kept only once begin() has succeeded, so that a refused job leaves Printing() false.
  painter_ = std::move(painter);
  canvas_ = std::make_unique<TQtCanvas>(*painter_);
}

void TQtPrinter::NewPage() {
  if (!Printing()) throw Exception("Printer is not currently printing");
  if (!printer_->newPage()) throw Exception("The printer cannot start a new page");
}

void TQtPrinter::EndDoc() {
  if (!Printing()) throw Exception("Printer is not currently printing");
  const bool ended = painter_->end();
  // Cleared before the exception, so that a job that failed to finish does not block the next one.
  EndPainting();
  if (!ended) throw Exception("The printer cannot finish the job");
}

void TQtPrinter::Abort() {
  if (!Printing()) return;
  // Before the painter ends, since ending it first would finish the job as usual.
  printer_->abort();
  painter_->end();
  EndPainting();
}

void TQtPrinter::EndPainting() {
  // The canvas draws on the painter, so it goes first.
  canvas_.reset();
  painter_.reset();
}

TCanvas& TQtPrinter::Canvas() {
  if (canvas_) return *canvas_;
  if (!measure_canvas_) measure_canvas_ = TQtMeasureCanvas::Create(Device().resolution());
  return *measure_canvas_;
}

void TQtPrinter::Select(const std::string& printer_name, const std::string& file_name) {
  if (Printing()) throw Exception("Printing in progress");
  QPrinter& printer = Device();
  if (file_name.empty()) {
    printer.setOutputFileName({});
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(ToQString(printer_name));
  } else {
    // Set outright, so that a file name without a .pdf ending gives a PDF too.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QFile::decodeName(file_name.c_str()));
    printer.setPageSize(QPageSize(QPageSize::A4));
  }
  measure_canvas_.reset();  // the resolution may differ
}

}  // namespace tav
