#include "edition/forms/cmd_line_header.h"

#include <string>

#include "script/composites/sl_dictionary.h"

namespace tav {

TCmdLineHeader::TCmdLineHeader(TWinControl* owner) : TCmdPanel(owner) {
  struct TPlace {
    TPanel* panel;
    int left;
    int width;
  };
  const TPlace places[7] = {{LeftPanel, 20, 20},   {LeftPanel, 50, 86},   {RightPanel, 10, 100},
                            {RightPanel, 170, 65}, {RightPanel, 258, 65}, {RightPanel, 346, 65},
                            {RightPanel, 434, 65}};
  for (size_t i = 0; i < HeaderLabels.size(); ++i) {
    auto* label = new TLabel(this);
    HeaderLabels[i] = label;
    if (i >= 7) continue;  // made without a parent
    label->SetBounds(places[i].left, 0, places[i].width, 17);
    label->SetParent(places[i].panel);
  }
}

void TCmdLineHeader::CenterControls() {
  for (TLabel* label : HeaderLabels) CenterControl(*label);
}

void TCmdLineHeader::UpdateCaptions(const TSLDictionary& texts) {
  for (size_t i = 0; i < HeaderLabels.size(); ++i) {
    const std::string key = "CmdLineHeader" + std::to_string(i);
    if (texts.Exists(key)) HeaderLabels[i]->SetCaption(texts.GetString(key));
  }
}

}  // namespace tav
