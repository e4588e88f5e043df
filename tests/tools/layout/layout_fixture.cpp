/*
 * Sets up the document, canvas and context that the layout tests share, and turns boxes and
 * drawings into values that are easy to compare.
 */
#include "tests/tools/layout/layout_fixture.h"

namespace tav::test {

LayoutFixture::LayoutFixture() {
  document->AddFont("Arial", 100, 0);
  document->AddFont("Arial", 200, fsBold);
  context.SetCanvas(&canvas);
  context.SetDocument(document.Get());
}

// The box need not belong to the document, whose layout would then pass it by. LayOut() comes
// first because measuring the box relies on font sizes found there.
void LayoutFixture::Arrange(TPLClipBox& box) {
  LayOut();
  box.Process(phMeasure, context);
}

TRef<TPLTextBox> LayoutFixture::TextBox(int32_t width, const std::string& text) {
  auto box = MakeRef<TPLTextBox>();
  box->Width = width;
  box->AddText(text);
  return box;
}

std::vector<std::string> LayoutFixture::DrawnTexts() const {
  std::vector<std::string> texts;
  for (const TRecordingCanvas::TRecord& record : canvas.Records()) {
    if (record.Kind == TRecordingCanvas::rkText) texts.push_back(record.Text);
  }
  return texts;
}

// Casting a reference throws std::bad_cast if the element is not a word, so a wrong index fails
// the test at once.
TPLText& WordAt(const TPLClipBox& box, int32_t index) {
  return dynamic_cast<TPLText&>(box.Elements().Get(index));
}

// Words are recognised by type and tabs and breaks by their flow role; whatever is left is written
// as "<box>". The text "a", tab, "b" becomes "[a] <tab> [b]".
std::string Describe(const TPLClipBox& box) {
  std::string description;
  for (int32_t i = 0; i < box.Elements().Count(); ++i) {
    const TPLObject& element = box.Elements().Get(i);
    if (!description.empty()) description += ' ';
    if (const auto* text = dynamic_cast<const TPLText*>(&element)) {
      description += "[" + text->Text + "]";
    } else if (element.FlowRole() == TPLObject::frTab) {
      description += "<tab>";
    } else if (element.FlowRole() == TPLObject::frBreak) {
      description += "<br>";
    } else {
      description += "<box>";
    }
  }
  return description;
}

}  // namespace tav::test
