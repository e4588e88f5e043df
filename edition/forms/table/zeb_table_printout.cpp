/*
 * Lays out the drive's configuration on paper. Print sets up the title, header and footer, lets
 * TPrintoutBuilder fill the document's body section by section, and then finishes the printout.
 * The builder reads setup values and gains from the service, but takes limits, type names and the
 * command table's texts from the window's own controls and rows, so these print as they stand on
 * screen. Sections are either rows of label and value or, for the commands, a ruled table.
 */
#include "edition/forms/table/zeb_table_printout.h"

#include <string>
#include <utility>
#include <vector>

#include "edition/forms/table/cmd_line_header.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "tools/layout/context/pl_printout.h"
#include "tools/layout/document/pl_document.h"
#include "tools/layout/document/pl_table.h"
#include "ui/printing/printer.h"

namespace tav {

namespace {

constexpr int32_t kPlainFont = 0;
constexpr int32_t kBoldFont = 1;
constexpr int32_t kHeaderFont = 3;
constexpr int32_t kRulePen = 1;
constexpr int32_t kIndent = 500;
constexpr int32_t kNumberColumn = 400;
constexpr int32_t kValueColumn = 2500;
constexpr int32_t kPositionUnit = 5;
constexpr int32_t kForceUnit = 9;

using TRows = std::vector<std::pair<std::string, std::string>>;

// The text as one word: blanks and backslashes kept.
void AddWord(TPLTextBox& box, const std::string& text) { box.AddWord(text.empty() ? " " : text); }

// An empty line, the title and ":", an empty line.
void AddSectionTitle(TPLFlowBox& body, const std::string& title) {
  body.AddBreak();
  body.AddBreak();
  body.FontIndex = kBoldFont;
  AddWord(body, title + ":");
  body.AddBreak();
  body.AddBreak();
  body.FontIndex = kPlainFont;
}

// Labels and values behind an empty indent column.
void AddRows(TPLFlowBox& body, const TRows& rows, int32_t width) {
  // No call ends a row, so the column count does: each pair must add exactly three cells or the
  // rows after it shift.
  TPLTable table(body, 3, width);
  table.SetColumnWidth(0, kIndent);
  table.FontIndex = kPlainFont;
  for (const auto& [label, value] : rows) {
    table.NewCell().AddWord(" ");
    AddWord(table.NewCell(), label);
    AddWord(table.NewCell(), value);
  }
}

class TPrintoutBuilder {
 public:
  // Dereferences the form's service, so the form must have one, and keeps references only; Print
  // uses the builder as a temporary while form and document live.
  TPrintoutBuilder(const TZebAppForm& form, TPLDocument& document)
      : form_(form), zeb_(*form.Service()), body_(document.GetBody()) {}

  void Build() {
    AddSectionTitle(body_, Text("AppTitle"));
    AddRows(body_, Settings(), 4000);
    AddSectionTitle(body_, Text("TableHeader"));
    AddCommandTable();
    AddSectionTitle(body_, Text("ActSetupWindowTitle"));
    AddRows(body_, ActuatorSetup(), 6000);
    AddSectionTitle(body_, Text("AdvWindowTitle"));
    const TZebTable& table = zeb_.Table();
    AddRows(body_,
            {{Text("PGain"), Joined(18, table.PGain)},
             {Text("DGain"), Joined(19, table.DGain)},
             {Text("IGain"), Joined(20, table.IGain)}},
            6000);
    AddSectionTitle(body_, Text("IOSetupWindowTitle"));
    AddRows(body_, IOSetup(), 6000);
    AddSectionTitle(body_, Text("RRSetupWindowTitle"));
    // Types other than 1 and 2 print as RRNone, and the level row is printed for them too.
    const int32_t type = zeb_.SetupValue(8513);
    AddRows(body_,
            {{Text("RRType") + ":",
              type == 1 ? "DX04-25/45" : type == 2 ? "DX04-25/135" : Text("RRNone")},
             {Text("RRLevel"), Joined(11, zeb_.SetupValue(8523))}},
            6000);
  }

 private:
  const std::string& Text(const std::string& key) const { return form_.Text(key); }
  std::string Value(int32_t uuid, int64_t raw) const { return form_.UnitText(uuid, raw); }
  // The value directly followed by its unit's caption.
  std::string Joined(int32_t uuid, int64_t raw) const {
    std::string text = Value(uuid, raw);
    // Only the last blank goes, the one before the unit: "48 V" becomes "48V". A text without a
    // blank stays whole.
    if (const size_t blank = text.rfind(' '); blank != std::string::npos) text.erase(blank, 1);
    return text;
  }
  std::string SetupText(int32_t uuid, int32_t upid) const {
    // Two numbers that are easy to swap: uuid picks the unit, upid the setup value.
    return Value(uuid, zeb_.SetupValue(upid));
  }

  TRows Settings() const {
    // The two empty pairs leave blank lines between settings and limits, as AddRows still adds
    // their cells. The byte B0 after the orientation is the degree sign in Latin-1, not in UTF-8.
    return {{Text("SettingsTitle") + ":", ""},
            {Text("AxisName"), zeb_.Table().TableName},
            {Text("SelModule"), form_.ModTypeEdt->Text()},
            {Text("SelController"), form_.RuvTypeEdt->Text()},
            {Text("SelVoltage"), Joined(11, zeb_.Table().Voltage)},
            {Text("Payload"), Value(8, zeb_.Table().Payload)},
            {Text("SelOrient"), std::to_string(zeb_.Table().Orientation) + "\xB0"},
            {Text("ExtForce"), Value(kForceUnit, zeb_.Table().ExtForce)},
            {"", ""},
            {"", ""},
            {Text("Limits") + ":", ""},
            {Text("MaxPos"), form_.MaxPosVal->Caption()},
            {Text("MaxSpeed"), form_.MaxSpeedVal->Caption()},
            {Text("MaxAcc"), form_.MaxAccVal->Caption()},
            {Text("MaxForce"), form_.MaxForceVal->Caption()}};
  }

  TRows ActuatorSetup() const {
    const bool move_in = zeb_.SetupValue(8256) == 1;
    const int32_t cooling = zeb_.SetupValue(8304);
    const std::string cooling_text = cooling == 1   ? Text("FlangeCooling")
                                     : cooling == 2 ? Text("FanCooling")
                                     : cooling == 3 ? Text("WaterCooling")
                                                    : "";
    // Any value but 1 is the module variant, as in ShowSetupDialog, and has three rows; the
    // slider, stroke and friction rows belong to the motor variant.
    if (zeb_.SetupValue(8208) != 1) {
      return {{Text("HomingMode") + ":",
               Text(move_in ? "HomingAutoMoveIn" : "HomingAutoMoveOut")},
              {Text("InTargetPosRange") + "  +/-", SetupText(kPositionUnit, 8358)},
              {Text("MotorCooling"), cooling_text}};
    }
    // The homing direction picks both the labels and the value numbers: with 8256 at 1 the slider
    // position is 8259 and the gap 8260, otherwise 8261 and 8262.
    return {
        {Text("MotorMounting") + ":",
         Text(zeb_.SetupValue(8272) == 2 ? "MovingSlider" : "MovingStator")},
        {Text("HomingMode") + ":", Text(move_in ? "MoveIn" : "MoveOut")},
        {Text("SliderHSPos") + " (SH):", SetupText(kPositionUnit, move_in ? 8259 : 8261)},
        {Text("Workstroke") + " (WS):", SetupText(kPositionUnit, 8353)},
        move_in ? std::pair{Text("Gap_HS_0") + "(G):", SetupText(kPositionUnit, 8260)}
                : std::pair{Text("Gap_MaxPos_HS") + " (G):", SetupText(kPositionUnit, 8262)},
        {Text("InTargetPosRange") + "  +/-", SetupText(kPositionUnit, 8358)},
        {Text("DryFriction"), SetupText(kForceUnit, 8289)},
        {Text("ViscousFriction"), SetupText(17, 8290)},
        {Text("MotorCooling"), cooling_text}};
  }

  TRows IOSetup() const {
    TRows rows;
    const char* inputs[] = {"Enable", "Home", "/Stop"};
    // The index runs over InputUsed and the names alike, so InputUsed may have no more entries
    // than there are names.
    for (size_t i = 0; i < zeb_.InputUsed.size(); ++i) {
      if (!zeb_.InputUsed[i]) continue;
      // Only the first used input carries the label. With Home and /Stop in use, Home stands
      // beside it and /Stop beside an empty label.
      rows.emplace_back(rows.empty() ? Text("CtrlInputUsage") : "", inputs[i]);
    }
    if (rows.empty()) rows.emplace_back(Text("CtrlInputUsage"), "");
    rows.emplace_back(Text("CmdInputs") + ":", "");
    rows.emplace_back(Text("DebounceTime") + ":", SetupText(4, 8481));
    return rows;
  }

  void AddCommandTable() {
    TPLTable table(body_, 7, kValueColumn);
    table.SetColumnWidth(0, kNumberColumn);
    TPLBorder& border = table.GetBorder();
    border.SetLines(kRulePen, kRulePen, kRulePen, kRulePen);
    border.LeftSpace = border.RightSpace = 50;
    table.FontIndex = kBoldFont;
    table.NewCell().AddWord(" ");
    const std::vector<TCmdLineHeader*>& headers = form_.Headers();
    // Six labels after the blank number cell fill the seven columns; without a header the cells
    // are still added, so the first command starts on a new row.
    for (size_t label = 1; label <= 6; ++label) {
      AddWord(table.NewCell(),
              headers.empty() ? "" : " " + headers[0]->HeaderLabels[label]->Caption());
    }
    table.FontIndex = kPlainFont;
    // The commands as their rows show them, in the current units.
    const int32_t count = zeb_.Table().GetCommandCount();
    for (const TCmdLineView* row : form_.Rows()) {
      // Ending the loop here relies on the rows standing in ascending order of command index.
      if (row->CommandIndex() >= count) break;
      AddWord(table.NewCell(), " " + std::to_string(row->CommandIndex() + 1));
      AddWord(table.NewCell(), " " + row->GetCaptionText());
      AddWord(table.NewCell(), " " + row->GetTypeText());
      using TGetter = void (TCmdLineView::*)(std::string&, std::string&) const;
      // The order is the column order; with the three cells above, these four complete the row.
      for (TGetter getter : {&TCmdLineView::GetValueText, &TCmdLineView::GetPayloadText,
                             &TCmdLineView::GetSpeedText, &TCmdLineView::GetMaxPressForceText}) {
        // New strings for each getter, so one that leaves a string unset prints a blank and not
        // the text of the cell before.
        std::string value;
        std::string unit;
        (row->*getter)(value, unit);
        TPLTextBox& cell = table.NewCell();
        cell.Alignment = 2;
        AddWord(cell, value + " " + unit + " ");
      }
    }
  }

  const TZebAppForm& form_;
  const TZebService& zeb_;
  TPLFlowBox& body_;
};

}  // namespace

void TZebTablePrintout::Print(const TZebAppForm& form, TPrinter& printer) {
  printer.Title = form.Text("ConfigName");
  TPLPrintout printout(printer, {.SmallFontSize = 300, .LargeFontSize = 500, .TabWidth = 300});
  TPLDocument& document = printout.Document();
  TPLTextBox& header = document.Header();
  header.Alignment = 1;
  header.FontIndex = kHeaderFont;
  AddWord(header, form.Text("ConfigName") + " - " + form.Service()->Table().TableName);
  header.GetBorder().BottomPen = kRulePen;
  TPLTextBox& footer = document.Footer();
  footer.Alignment = 1;
  footer.FontIndex = kPlainFont;
  // Runs for each page, so the footer is cleared first or the page texts would pile up. The page
  // argument counts from 0: page 0 of 3 prints 1/3. The footer is held by reference and must live
  // until Finish.
  printout.Context().BeforePage = [&footer, &form](int32_t page, int32_t pages) {
    footer.Clear();
    footer.GetBorder().TopPen = kRulePen;
    AddWord(footer, form.Text("PageCaption") + " " + std::to_string(page + 1) + "/" +
                        std::to_string(pages));
  };
  TPrintoutBuilder(form, document).Build();
  printout.Finish();
}

}  // namespace tav
