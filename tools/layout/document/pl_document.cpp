/*
 * Owns the fonts, pens, header, footer and body of a printout and runs each phase over them. Fonts
 * and pens go first, because texts read the font metrics while they are measured. Header and
 * footer follow, as their measured heights decide how much of the page is left for the body.
 */
#include "tools/layout/document/pl_document.h"

#include "tools/layout/elements/pl_collection.h"

namespace tav {

TPLDocument::TPLDocument()
    : body_(MakeRef<TPLFlowBox>()), header_(MakeRef<TPLTextBox>()), footer_(MakeRef<TPLTextBox>()) {
  header_->AutoHeight = true;
  footer_->AutoHeight = true;
  // Creates the tab list; a text box without one ignores its tabs.
  body_->GetTabList();
}

int32_t TPLDocument::AddFont(const std::string& name, int32_t size, uint8_t style) {
  auto font = MakeRef<TPLFont>(name, size, style);
  font->Index = FontCount();
  fonts_.push_back(std::move(font));
  return fonts_.back()->Index;
}

TPLFont& TPLDocument::GetFont(int32_t index) const {
  if (index < 0 || index >= FontCount()) RaiseLayoutListIndex(index);
  return *fonts_[index];
}

void TPLDocument::DeleteFirstFont() {
  if (fonts_.empty()) return;
  fonts_.erase(fonts_.begin());
  // Index must equal the list position. Font numbers stored in elements are not adjusted: a text
  // with FontIndex 1 now gets the font that was 2.
  for (int32_t i = 0; i < FontCount(); ++i) fonts_[i]->Index = i;
}

int32_t TPLDocument::AddPen(int32_t width) {
  auto pen = MakeRef<TPLPen>(width);
  pen->Index = static_cast<int32_t>(pens_.size());
  pens_.push_back(std::move(pen));
  return pens_.back()->Index;
}

TPLPen& TPLDocument::GetPen(int32_t index) const {
  if (index < 0 || index >= static_cast<int32_t>(pens_.size())) RaiseLayoutListIndex(index);
  return *pens_[index];
}

void TPLDocument::Process(TPLPhase phase, TPLContext& context) {
  const int32_t inner_width = PageWidth - LeftMargin - RightMargin;
  if (phase == phMeasure) {
    header_->Left = LeftMargin;
    header_->Top = TopMargin;
    header_->Width = inner_width;
    // With AutoHeight this is a starting value that measuring replaces; an invisible header skips
    // measuring and keeps it.
    header_->Height = HeaderHeight;
    footer_->Left = LeftMargin;
    footer_->Top = PageHeight - BottomMargin - FooterHeight;
    footer_->Width = inner_width;
    footer_->Height = FooterHeight;
  }
  for (const TRef<TPLFont>& font : fonts_) font->Process(phase, context);
  for (const TRef<TPLPen>& pen : pens_) pen->Process(phase, context);
  header_->Process(phase, context);
  footer_->Process(phase, context);
  if (phase == phMeasure) PlaceBody();
  body_->Process(phase, context);
}

// With the default geometry, a header of 500 and a footer of 400, the body starts at 500 + 2000 +
// 800 = 3300 and is 29700 - 3300 - 800 - 400 - 2000 = 23200 high. It ends at 26500, one gap above
// the footer at 27300.
void TPLDocument::PlaceBody() {
  // The body's height is the page limit for its lines, so it must not shrink to its content.
  body_->AutoHeight = false;
  body_->GetTabList().DefaultWidth = TabWidth;
  body_->Top = header_->Height + TopMargin + HeaderGap;
  body_->Height = PageHeight - body_->Top - FooterGap - footer_->Height - BottomMargin;
  body_->Left = LeftMargin;
  body_->Width = PageWidth - LeftMargin - RightMargin;
  footer_->Top = PageHeight - BottomMargin - footer_->Height;
}

}  // namespace tav
