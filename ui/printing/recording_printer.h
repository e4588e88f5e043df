#pragma once

#include <string>
#include <vector>

#include "ui/printing/printer.h"
#include "ui/recording_canvas.h"

namespace tav {

// The null back end's printer: its capabilities are what the test sets (an A4 sheet at 600
// dots per inch unless set), and each job keeps its pages as the recording canvas drew them
// (the canvas keeps the job's drawing until the next job starts).
class TRecordingPrinter : public TPrinter {
 public:
  using TPage = std::vector<TRecordingCanvas::TRecord>;

  TRecordingPrinter();

  TPrinterCapabilities Capabilities() override { return capabilities_; }
  void SetCapabilities(const TPrinterCapabilities& capabilities);

  void BeginDoc() override;
  void NewPage() override;  // raises "printer error" while FailNewPage is set
  void EndDoc() override;
  void Abort() override;
  bool Printing() const override { return printing_; }
  TCanvas& Canvas() override { return canvas_; }
  void Select(const std::string& printer_name, const std::string& file_name) override;

  bool FailNewPage = false;

  std::vector<TPage> Pages() const;  // of the last job, once ended
  int NewPages() const { return new_pages_; }                 // of the last job
  int JobsEnded() const { return jobs_ended_; }
  int JobsAborted() const { return jobs_aborted_; }
  const std::string& JobTitle() const { return job_title_; }  // of the last job
  const std::string& PrinterName() const { return printer_name_; }
  const std::string& FileName() const { return file_name_; }
  const TRecordingCanvas& RecordingCanvas() const { return canvas_; }

 private:
  TPrinterCapabilities capabilities_;
  TRecordingCanvas canvas_;
  bool printing_ = false;
  std::vector<size_t> page_ends_;  // in the canvas's records, which keep the whole job
  int new_pages_ = 0;
  int jobs_ended_ = 0;
  int jobs_aborted_ = 0;
  std::string job_title_;
  std::string printer_name_;
  std::string file_name_;
};

}  // namespace tav
