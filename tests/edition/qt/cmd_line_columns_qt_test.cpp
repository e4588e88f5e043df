// The table window's column titles stand over their rows' fields as the Qt back end lays them
// out, where the fonts widen the type lists and buttons, at every font scale form_png renders.
#include <gtest/gtest.h>

#include <QtWidgets/QWidget>
#include <string>

#include "app/forms/program_forms.h"
#include "edition/forms/table/cmd_line_header.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "tests/form_png/form_png.h"
#include "ui/qt/qt_back_end.h"

namespace tav {
namespace {

// The control's left edge in the window's pixels.
int WindowX(const TControl& control, const QWidget& window) {
  return TQtBackEnd::Widget(control)->mapTo(&window, QPoint(0, 0)).x();
}

class CmdLineColumnsQtTest : public testing::TestWithParam<int> {};

TEST_P(CmdLineColumnsQtTest, EveryTitleStandsOverItsFieldInEveryRowThatShowsIt) {
  const int scale = GetParam();
  {
    int checked = 0;
    const bool shown = form_png::ShowForm("CmdLineRows", scale, [&](QWidget& window) {
      const TZebAppForm& form = *ProgramForms.ZebAppForm;
      const TCmdLineHeader& header = *form.Headers().at(0);
      for (int r = 0; r < TZebAppForm::kRowsPerGroup; ++r) {
        const TCmdLineView& row = *form.Rows().at(r);
        const TControl* fields[TCmdLineHeader::kColumns] = {
            row.FCmdNumber,  row.FCmdCaption,  row.FCmdType,          row.FValueEdit,
            row.FPayloadEdit, row.FSpeedEdit, row.FMaxPressForceEdit};
        EXPECT_EQ(WindowX(*row.RightPanel, window), WindowX(*header.RightPanel, window)) << r;
        for (size_t column = 0; column < TCmdLineHeader::kColumns; ++column) {
          if (!fields[column]->Visible()) continue;
          EXPECT_EQ(WindowX(*header.HeaderLabels[column], window), WindowX(*fields[column], window))
              << "row " << r + 1 << ", column " << column;
          ++checked;
        }
      }
      return true;
    });
    ASSERT_TRUE(shown);
    // Number, caption and type of eight rows, and the values of the three commands.
    EXPECT_GE(checked, 8 * 3 + 3);
  }
}

INSTANTIATE_TEST_SUITE_P(FontScales, CmdLineColumnsQtTest,
                         testing::ValuesIn(form_png::kFontScales));

}  // namespace
}  // namespace tav
