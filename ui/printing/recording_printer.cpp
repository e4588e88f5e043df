/*
 * Stands in for a printer by keeping a job's drawing records in a canvas. Pages are not stored
 * apart: page_ends_ holds the record count at each page's end, and Pages cuts the records there
 * once the job has ended.
 */
#include "ui/printing/recording_printer.h"

#include <cmath>

#include "runtime/exception.h"

namespace tav {

namespace {
// An A4 sheet at 600 dots per inch, printable to its edges.
constexpr TPrinterCapabilities kA4At600Dpi = {4961, 7016, 0, 0, 210, 297, 4961, 7016};
}  // namespace

TRecordingPrinter::TRecordingPrinter() { SetCapabilities(kA4At600Dpi); }

void TRecordingPrinter::SetCapabilities(const TPrinterCapabilities& capabilities) {
  capabilities_ = capabilities;
  // Without a height in millimetres the canvas keeps its resolution, which avoids dividing by
  // zero. For the A4 sheet, 7016 * 25.4 / 297 rounds to 600.
  if (capabilities.VertSize > 0) {
    canvas_.SetPixelsPerInchY(
        static_cast<int>(std::lround(capabilities.VertRes * 25.4 / capabilities.VertSize)));
  }
}

void TRecordingPrinter::BeginDoc() {
  if (printing_) throw Exception("Printing in progress");
  printing_ = true;
  page_ends_.clear();
  canvas_.Clear();
  new_pages_ = 0;
  job_title_ = Title;
}

void TRecordingPrinter::NewPage() {
  if (!printing_) throw Exception("Printer is not currently printing");
  // Raised before anything is recorded, so the job stays open on the same page.
  if (FailNewPage) throw Exception("printer error");
  page_ends_.push_back(canvas_.Records().size());
  ++new_pages_;
}

void TRecordingPrinter::EndDoc() {
  if (!printing_) throw Exception("Printer is not currently printing");
  // Closes the last page, so a job without NewPage has one page.
  page_ends_.push_back(canvas_.Records().size());
  printing_ = false;
  ++jobs_ended_;
}

void TRecordingPrinter::Abort() {
  if (!printing_) return;
  canvas_.Clear();
  page_ends_.clear();
  printing_ = false;
  ++jobs_aborted_;
}

std::vector<TRecordingPrinter::TPage> TRecordingPrinter::Pages() const {
  std::vector<TPage> pages;
  if (printing_) return pages;
  const std::vector<TRecordingCanvas::TRecord>& records = canvas_.Records();
  size_t start = 0;
  // Ends of 3, 3 and 5 give pages of 3, 0 and 2 records.
  for (const size_t end : page_ends_) {
    pages.emplace_back(records.begin() + start, records.begin() + end);
    start = end;
  }
  return pages;
}

void TRecordingPrinter::Select(const std::string& printer_name, const std::string& file_name) {
  printer_name_ = printer_name;
  file_name_ = file_name;
}

}  // namespace tav
