/*
 * Loads the motion-command list, answers lookups on it and writes it out as an HTML page. The
 * second line of the list sets the format version, which decides where the header line stands and
 * how headers are laid out. The header line must be read before the command lines, because it
 * supplies the category count and description columns needed to parse them. The catalogue owns the
 * commands; categories only point at them. Once the lines are read, the Custom command is added
 * and empty categories are dropped.
 */
#include "drive/control_panel/motion_cmd_catalogue.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "device/language/program_languages.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/html_text.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text_lines.h"
#include "script/paths/program_path.h"
#include "ui/strings.h"

namespace tav {

namespace {

// May exceed TMotionCmd::kMaxParameters, since that limit applies to parsing and not to
// AddParameter.
constexpr int32_t kCustomParameters = 8;

[[noreturn]] void RaiseWrongFormat() { throw Exception("Wrong File Format"); }

// The line the header line stands on; the command lines follow it.
size_t HeaderLineNumber(int32_t format_version) { return format_version == 7 ? 4 : 11; }

std::string HeadingCell(const char* width, const char* caption) {
  return Format("<td WIDTH=\"%s\" VALIGN=\"TOP\" BGCOLOR=\"#000000\"><b><font "
                "COLOR=\"#ffffff\">%s</font></b></td>",
                width, caption);
}

// Inserts the text as it is, so callers must escape whatever comes from the list or the units.
std::string Cell(const std::string& text) { return "<td VALIGN=\"TOP\">" + text + "</td>"; }

}  // namespace

TMotionCmdCatalogue::TMotionCmdCatalogue() = default;
TMotionCmdCatalogue::~TMotionCmdCatalogue() = default;

void TMotionCmdCatalogue::LoadFromFile(const std::string& path, const TUpidNamer& name_of) {
  if (!FileExists(path)) throw Exception(path + " does not exist!");
  std::ifstream file(LinuxPath(path), std::ios::binary);
  if (!file) throw Exception(std::strerror(errno));
  std::ostringstream bytes;
  bytes << file.rdbuf();
  LoadFromText(bytes.str(), name_of);
}

void TMotionCmdCatalogue::LoadFromText(const std::string& text, const TUpidNamer& name_of) {
  const std::vector<std::string> lines = SplitLines(text);
  for (size_t number = 1; number <= lines.size(); ++number) {
    const std::string& line = lines[number - 1];
    TMotionCmdFields fields(line, name_of);
    if (number == 1) {
      // The second Next runs only if the first field matched, so the two tests look at fields 0
      // and 1 in that order.
      if (!SameText(fields.Next(), "FILETYPE") || !SameText(fields.Next(), "MOTIONCMDLIST")) {
        RaiseWrongFormat();
      }
    } else if (number == 2) {
      if (!SameText(fields.Next(), "FORMATVERSION")) RaiseWrongFormat();
      format_version_ = StrToInt(fields.Next());
      if (!THeaderLayout::ForFormat(format_version_, layout_)) {
        throw Exception("Incompatible File Format Version");
      }
    } else if (number == HeaderLineNumber(format_version_)) {
      ReadHeaderLine(fields);
    } else if (number > HeaderLineNumber(format_version_)) {
      ReadCommandLine(line, name_of);
    }
  }
  AddCustomCommand();
  // Has to wait until the last command line is read: ReadCommandLine uses the mark's column as
  // index into both category lists, and removing an entry would shift the ones behind it.
  RemoveEmptyCategories();
}

void TMotionCmdCatalogue::ReadHeaderLine(TMotionCmdFields& fields) {
  static const std::string kCategory = "Category:";
  static const std::string kDescription = "Description:";
  int32_t column = 0;
  // Takes the leading "Category:" fields and stops at the first other one, or at the empty field
  // past the end. Both lists get the same names in the same order, so one column number fits
  // either.
  for (std::string field = fields.Next(); field.compare(0, kCategory.size(), kCategory) == 0;
       field = fields.Next(), ++column) {
    const std::string name = field.substr(kCategory.size());
    panel_categories_.push_back({name, {}});
    cmd_tab_categories_.push_back({name, {}});
  }
  category_count_ = column;
  // Starts again at column 0, because a description's column must count from the start of the
  // line, as TMotionCmd::Parse expects. The first empty field ends the search.
  for (column = 0;; ++column) {
    const std::string field = fields.At(column);
    if (field.empty()) break;
    const size_t at = field.find(kDescription);
    if (at != std::string::npos) {
      languages_.push_back({field.substr(at + kDescription.size()), column});
    }
  }
}

void TMotionCmdCatalogue::ReadCommandLine(const std::string& line, const TUpidNamer& name_of) {
  TMotionCmdFields fields(line, name_of);
  std::vector<bool> marks;
  // These marks and the two flags after them are the category_count_ + 2 fields that Parse skips
  // in its own pass over the line.
  for (int32_t k = 0; k < category_count_; ++k) marks.push_back(SameText(fields.Next(), "X"));
  const bool in_panel = SameText(fields.Next(), "X");
  const bool in_cmd_tab = SameText(fields.Next(), "X");
  auto command = std::make_unique<TMotionCmd>();
  TMotionCmd& parsed = *command;
  // Growing commands_ moves only the owning pointers, so the reference and the pointers in the
  // categories stay valid.
  commands_.push_back(std::move(command));
  parsed.Parse(line, languages_, name_of, category_count_);
  for (size_t k = 0; k < marks.size(); ++k) {
    // A command without marks or flags joins no category but can still be found by its IDs and
    // appears in the HTML page.
    if (!marks[k]) continue;
    if (in_panel) panel_categories_[k].Commands.push_back(&parsed);
    if (in_cmd_tab) cmd_tab_categories_[k].Commands.push_back(&parsed);
  }
}

// Builds the free-form command apart from commands_, so neither FindMotionCmd nor the HTML page
// meets it.
void TMotionCmdCatalogue::AddCustomCommand() {
  custom_ = std::make_unique<TMotionCmd>();
  custom_->MasterID = -1;
  custom_->SubID = -1;
  custom_->Name = "Custom";
  for (int32_t i = 1; i <= kCustomParameters; ++i) {
    auto parameter = std::make_unique<TMotionCmdPar>();
    // The name counts bytes from the first parameter, the offset from the start of the command, 2
    // bytes earlier: i = 1 gives "Par Byte 3..0" at offset 2, i = 8 gives "Par Byte 31..28" at
    // offset 30.
    parameter->Name = Format("Par Byte %d..%d", 4 * i - 1, 4 * i - 4);
    parameter->ByteOffset = 4 * i - 2;
    parameter->ParType = mpSInt32;
    parameter->DefaultText = "0";
    parameter->DisplayMode = mdHex;
    custom_->AddParameter(std::move(parameter));
  }
  for (const TDescriptionLanguage& language : languages_) {
    custom_->Properties().AddInfoText(language.Language, "");
  }
  custom_command_ = custom_.get();
  // Added after the command lines, so it is the last category and has no mark column.
  cmd_tab_categories_.push_back({"Custom", {custom_.get()}});
}

// The two lists shrink independently, so afterwards the same index may mean different categories
// in the panel and in the command table.
void TMotionCmdCatalogue::RemoveEmptyCategories() {
  for (auto* categories : {&panel_categories_, &cmd_tab_categories_}) {
    std::erase_if(*categories,
                  [](const TMotionCmdCategory& category) { return category.Commands.empty(); });
  }
}

const std::vector<TMotionCmd*>* TMotionCmdCatalogue::GetCategory(int32_t index) const {
  return index >= 0 && index < GetCategoryCount()
             ? &panel_categories_[static_cast<size_t>(index)].Commands
             : nullptr;
}

const std::vector<TMotionCmd*>* TMotionCmdCatalogue::GetCmdTabCategory(int32_t index) const {
  return index >= 0 && index < GetCmdTabCategoryCount()
             ? &cmd_tab_categories_[static_cast<size_t>(index)].Commands
             : nullptr;
}

std::string TMotionCmdCatalogue::GetCategoryName(int32_t index) const {
  return index >= 0 && index < GetCategoryCount() ? panel_categories_[static_cast<size_t>(index)].Name
                                                  : "";
}

std::string TMotionCmdCatalogue::GetCmdTabCategoryName(int32_t index) const {
  return index >= 0 && index < GetCmdTabCategoryCount()
             ? cmd_tab_categories_[static_cast<size_t>(index)].Name
             : "";
}

// Searches in list order, so of two commands with the same IDs the earlier line wins.
const TMotionCmd* TMotionCmdCatalogue::FindMotionCmd(int32_t master_id, int32_t sub_id) const {
  for (const auto& command : commands_) {
    if (command->MasterID == master_id && command->SubID == sub_id) return command.get();
  }
  return nullptr;
}

// Each x stands for one hex digit of the count: one for the 4 bits of format 7, two for the 8 bits
// of format 8, where 00 fills the bits between sub ID and count. Before a list is loaded the
// version is 0 and the text is empty.
std::string TMotionCmdCatalogue::GetHeaderText(const TMotionCmd& command) const {
  const auto master = static_cast<uint32_t>(command.MasterID);
  const auto sub = static_cast<uint32_t>(command.SubID);
  switch (format_version_) {
    case 7:
      return Format("%.2X%Xxh", master, sub);
    case 8:
      return Format("%.2X%.2X00xxh", master, sub);
    default:
      return "";
  }
}

void TMotionCmdCatalogue::WriteHtmlMotionCommandReference(const std::string& path,
                                                          const TUnitService* units) const {
  TStrings lines;
  for (const char* line :
       {"<html>", "<head>",
        "<meta HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">",
        "<title>Motion Command Object Reference Documentation</title>", "</head>", "<body>", "",
        "", "<p><h1>Motion Command Object Reference Documentation</h1></p>", "", "",
        "<p><h2>Motion Commands:</h2></p>", ""}) {
    lines.Add(line);
  }
  for (const auto& command : commands_) WriteCommand(lines, *command, units);
  lines.Add("</body>");
  lines.Add("</html>");
  lines.SaveToFile(LinuxPath(path));
}

// Writes a heading, a table of general data and a table of the command's layout. Name and header
// are escaped once at the top and then reused.
void TMotionCmdCatalogue::WriteCommand(TStrings& lines, const TMotionCmd& command,
                                       const TUnitService* units) const {
  const std::string name = HtmlEscaped(command.Name);
  const std::string header = HtmlEscaped(GetHeaderText(command));
  // The label and value passed in must already carry their own cell tags.
  const auto row = [&lines](const std::string& label, const std::string& value) {
    lines.Add("<tr valign=\"TOP\">");
    lines.Add(label);
    lines.Add(value);
    lines.Add("</tr>");
    lines.Add("");
  };
  lines.Add("");
  lines.Add("<p><h3>" + name + " (" + header + ")</h3></p>");
  lines.Add("");
  lines.Add("<table rules=none  border=0 width=600>");
  lines.Add("");
  row("<td width=25%><b>Command Name:</b></td>", "<td width=75%>" + name + "</td>");
  row("<td><b>Master ID:</b></td>", "<td>" + command.GetPropertyText(2) + "</td>");
  row("<td><b>Sub ID:</b></td>", "<td>" + command.GetPropertyText(3) + "</td>");
  row("<td><b>Size:</b></td>", Format("<td>%d Bytes</td>", command.GetSize()));
  row("<td><b>Description:</b></td>",
      "<td>" +
          HtmlEscaped(command.Properties().GetInfoText(ProgramLanguages.InfoSysLanguage)) +
          "</td>");
  lines.Add("</table>");
  lines.Add("<p>");
  lines.Add("<table BORDER CELLSPACING=0 CELLPADDING=3 WIDTH=600>");
  lines.Add("<tr>");
  lines.Add(HeadingCell("10%", "Name"));
  lines.Add(HeadingCell("10%", "Byte Offs."));
  lines.Add(HeadingCell("50%", "Description"));
  lines.Add(HeadingCell("10%", "Type"));
  lines.Add(HeadingCell("20%", "Unit"));
  lines.Add("</tr>");
  lines.Add("");
  // The header is not among the command's parameters, so its row at offset 0 is written by hand
  // before theirs.
  lines.Add("<tr>");
  lines.Add(Cell("Header"));
  lines.Add(Cell("0"));
  lines.Add(Cell("Master ID, SubID, Toggle Bits (= " + header + ")"));
  lines.Add(Cell("UInt16"));
  lines.Add(Cell("-"));
  lines.Add("</tr>");
  for (int32_t i = 0; i < command.ParameterCount(); ++i) {
    const TMotionCmdPar& parameter = command.Parameter(i);
    lines.Add("");
    lines.Add("<tr>");
    // Numbered from 1 for the reader, while Parameter takes a zero-based index.
    lines.Add(Cell(Format("%d. Par", i + 1)));
    lines.Add(Cell(std::to_string(parameter.ByteOffset)));
    lines.Add(Cell(HtmlEscaped(parameter.Name)));
    lines.Add(Cell(parameter.GetTypeName()));
    lines.Add(Cell(HtmlEscaped(parameter.GetUnitText(units))));
    lines.Add("</tr>");
    lines.Add("");
  }
  lines.Add("</table>");
  lines.Add("<p><br>&#160</p>");
}

}  // namespace tav
