/*
 * Lays the command table out as a four-column document for the printer. Print sets the title,
 * header, footer, widths and borders and writes the headings, then AddEntries adds four cells for
 * each defined entry, and Finish comes last. Cells are told apart only by the order in which they
 * are created, so each entry has to make exactly four, in the order of the headings.
 */
#include "drive/forms/command_table_printout.h"

#include <string>

#include "device/devices/device.h"
#include "drive/command_table/command_table_parameter_text.h"
#include "drive/command_table/command_table_service.h"
#include "tools/layout/context/pl_printout.h"
#include "tools/layout/document/pl_table.h"
#include "ui/printing/printer.h"

namespace tav {

namespace {

constexpr int32_t kPlainFont = 0;
constexpr int32_t kBoldFont = 1;
constexpr int32_t kHeaderFont = 3;
constexpr int32_t kFramePen = 1;
constexpr int32_t kColumnWidths[] = {800, 3000, 10000, 3000};

// The text as layout mark-up: backslashes kept, blanks within it kept.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == ' ') {
      // The name "Go To" becomes "Go\_To" in the mark-up.
      escaped += "\\_";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// The cell's text, then a line holding a blank for each further line of the command's cell.
void AddCell(TPLTable& table, const std::string& text, int32_t extra_lines) {
  TPLTextBox& cell = table.NewCell();
  // An empty text is written as a blank, so the cell still holds a word on its first line.
  cell.AddWord(text.empty() ? " " : text);
  for (int32_t i = 0; i < extra_lines; ++i) {
    cell.AddBreak();
    cell.AddWord(" ");
  }
}

std::string SequencedText(const TCommandTableService& service, int32_t next) {
  // Entry numbers start at 1, so -1, 0 and numbers past the count all print "None". An undefined
  // target within the range keeps its number, as in "7 (Not existing)".
  if (next < 1 || next > service.GetEntryCount()) return "None";
  const TCommandTableEntry& entry = service.GetEntry(next);
  return std::to_string(next) + (entry.EntryDefined ? " (" + entry.Name + ")" : " (Not existing)");
}

void AddEntries(TPLTable& table, const TCommandTableService& service, uint8_t access_mask) {
  const TCommandTableParameterText texts(service);
  for (int32_t number = 1; number <= service.GetEntryCount(); ++number) {
    const TCommandTableEntry& entry = service.GetEntry(number);
    if (!entry.EntryDefined) continue;
    // The command cell takes one line for its name and one per parameter. With three parameters it
    // has four lines, and the other three cells are padded with three blank lines to match.
    const auto lines = static_cast<int32_t>(entry.ParValues.size());
    AddCell(table, std::to_string(number), lines);
    AddCell(table, entry.Name, lines);
    TPLTextBox& command = table.NewCell();
    command.AddText(Escaped(entry.MotionCmd->Name));
    for (int32_t i = 0; i < lines; ++i) {
      bool problem = false;
      command.AddBreak();
      // The two leading marks indent the parameter under the command's name. They are joined on
      // after Escaped, which would otherwise double their backslashes and print them as text.
      command.AddText("\\_\\_" + Escaped(texts.Get(entry, i, false, access_mask, problem)));
    }
    AddCell(table, SequencedText(service, entry.NextSeqCmdID), lines);
  }
}

}  // namespace

void TCommandTablePrintout::Print(const TCommandTableService* service, uint8_t access_mask,
                                  TPrinter& printer) {
  printer.Title = "Command Table";
  TPLPrintout printout(printer);
  TPLDocument& document = printout.Document();
  TPLTextBox& header = document.Header();
  header.FontIndex = kHeaderFont;
  header.AddText(Escaped(service ? service->Device().Caption() + " - Command Table"
                                 : std::string("Command Table")));
  TPLTextBox& footer = document.Footer();
  footer.Alignment = 1;
  footer.FontIndex = kPlainFont;
  TPLTable table(document.GetBody(), 4, kColumnWidths[0]);
  for (int32_t column = 0; column < 4; ++column) {
    table.SetColumnWidth(column, kColumnWidths[column]);
  }
  TPLBorder& border = table.GetBorder();
  border.SetLines(kFramePen, kFramePen, kFramePen, kFramePen);
  border.LeftSpace = border.RightSpace = 100;
  border.TopSpace = border.BottomSpace = 50;
  // The font is set before the cells it is meant for: bold for the headings, then back to plain
  // for the entries.
  table.FontIndex = kBoldFont;
  for (const char* heading : {"ID", "Name", "Command", "Sequenced Entry"}) {
    table.NewCell().AddWord(heading);
  }
  table.FontIndex = kPlainFont;
  if (service) AddEntries(table, *service, access_mask);
  printout.Finish();
}

}  // namespace tav
