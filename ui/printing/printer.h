#pragma once

#include <string>

namespace tav {

class TCanvas;

// What a printer tells of its paper, in device pixels unless named otherwise: the whole sheet,
// where its printable area begins, and the printable area in millimetres and in pixels.
struct TPrinterCapabilities {
  int PhysicalWidth = 0;
  int PhysicalHeight = 0;
  int PhysicalOffsetX = 0;
  int PhysicalOffsetY = 0;
  int HorzSize = 0;  // millimetres
  int VertSize = 0;
  int HorzRes = 0;
  int VertRes = 0;
};

// The application's printer: the one the print dialog chose, or a file. A job runs from
// BeginDoc to EndDoc or Abort; its canvas draws on the current page, its origin the top left
// corner of the printable area. Outside a job the canvas only measures.
class TPrinter {
 public:
  virtual ~TPrinter() = default;

  virtual TPrinterCapabilities Capabilities() = 0;
  std::string Title;  // of the next job, as the print queue shows it

  virtual void BeginDoc() = 0;
  virtual void NewPage() = 0;
  virtual void EndDoc() = 0;
  virtual void Abort() = 0;
  virtual bool Printing() const = 0;
  virtual TCanvas& Canvas() = 0;

  // Where the next job goes: a printer by name (empty: the system's default), or, when a file
  // is named, that file.
  virtual void Select(const std::string& printer_name, const std::string& file_name) = 0;
};

}  // namespace tav
