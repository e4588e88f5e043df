#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/layout/document/pl_font.h"
#include "tools/layout/document/pl_pen.h"
#include "tools/layout/elements/pl_flow_box.h"
#include "tools/layout/elements/pl_text_box.h"

namespace tav {

// The root of a printout: the page geometry in layout units (A4 in 1/100 mm unless set), the
// fonts and pens its elements name by index, a header and a footer drawn on every page, and
// the body, whose lines are broken into the pages between them.
class TPLDocument : public TPLObject {
 public:
  TPLDocument();

  int32_t PageWidth = 21000;
  int32_t PageHeight = 29700;
  int32_t HeaderHeight = 0;
  int32_t HeaderGap = 800;
  int32_t FooterHeight = 0;
  int32_t FooterGap = 800;
  int32_t TopMargin = 2000;
  int32_t BottomMargin = 2000;
  int32_t LeftMargin = 2000;
  int32_t RightMargin = 2000;
  int32_t TabWidth = 500;

  TPLFlowBox& GetBody() const { return *body_; }
  TPLTextBox& Header() const { return *header_; }
  TPLTextBox& Footer() const { return *footer_; }
  int32_t GetPageCount() const { return body_->PageCount(); }  // after the last layout

  int32_t AddFont(const std::string& name, int32_t size, uint8_t style);
  TPLFont& GetFont(int32_t index) const;  // raises "List index out of bounds (<index>)"
  int32_t FontCount() const { return static_cast<int32_t>(fonts_.size()); }
  void DeleteFirstFont();  // the following fonts move down by one
  int32_t AddPen(int32_t width);
  TPLPen& GetPen(int32_t index) const;

  // Measure places header, footer and body on the page; drawing draws the context's page.
  void Process(TPLPhase phase, TPLContext& context) override;

 private:
  void PlaceBody();

  std::vector<TRef<TPLFont>> fonts_;
  std::vector<TRef<TPLPen>> pens_;
  TRef<TPLFlowBox> body_;
  TRef<TPLTextBox> header_;
  TRef<TPLTextBox> footer_;
};

}  // namespace tav
