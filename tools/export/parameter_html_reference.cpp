// The HTML reference document of TParameterTreePrint: every parameter and variable of a drive
// with its UPID, path, description, type, access, scaling, limits, defaults and choices.
#include <cmath>
#include <vector>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/choice_child_parameter.h"
#include "data/parameters/types/choice_member.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/variables/dir_item.h"
#include "data/variables/types/enum_var_item.h"
#include "data/variables/types/float_var_item.h"
#include "data/variables/types/int_var_item.h"
#include "data/variables/types/string_var_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/language/program_languages.h"
#include "runtime/text/format.h"
#include "runtime/text/html_text.h"
#include "runtime/text/number_text.h"
#include "tools/export/hex_digits.h"
#include "tools/export/parameter_kind.h"
#include "tools/export/parameter_tree_print.h"

namespace tav {

namespace {

constexpr char kTitle[] = "Parameter and Variable Object Reference Documentation";
constexpr char kInfoBreak[] = "<br>";
constexpr char kValueTable[] = "<table BORDER CELLSPACING=0 CELLPADDING=5 WIDTH=600>";
// Either write bit of the access code, RAM (0x2) or ROM (0x8), makes a value writable. Only
// writable values get the limit and default rows, the default string table and the
// default-selection column.
constexpr uint16_t kWritable = 0x2 | 0x8;

// One UPID range of the document. Flag is tested against TreeFlags, the range runs from FirstUPID
// for kPartSize numbers, and TitleUPID names the parameter whose text heads the part, with Name as
// the fallback.
struct TReferencePart {
  uint32_t Flag;
  int32_t FirstUPID;
  int32_t TitleUPID;
  const char* Name;  // as the Manuals menu offers the part
};
// The flags equal the layer constants of TParameterTreePrint, and each FirstUPID lies kPartSize
// after the one before, so the four ranges cover 0x0000 to 0x3FFF without gap or overlap. The
// document follows the order of this table.
constexpr TReferencePart kParts[] = {{1, 0x0000, 1300, "OS Layer"},
                                     {2, 0x1000, 1340, "MC Layer"},
                                     {4, 0x2000, 1380, "Interface Layer"},
                                     {8, 0x3000, 1420, "Application Layer"}};
constexpr int32_t kPartSize = 0x1000;

// Texts of the drive and its descriptions stay text in the page.
std::string Html(const std::string& text) { return HtmlEscaped(text, kInfoBreak); }

// The line goes in as markup, unescaped: text of the drive must have passed through Html before it
// gets here.
void Add(std::string& html, const std::string& line) {
  html += line;
  html += "\r\n";
}

// Two, four or eight digits for values of one, two or more bytes.
int32_t DigitsOfWidth(int32_t bytes) { return bytes == 1 ? 2 : bytes == 2 ? 4 : 8; }

std::string UPIDHex(int32_t upid) { return HexDigits(upid, 4) + "h"; }

// Shows the access word in hexadecimal and then its bits in words: 0x0007 of a variable gives
// "0007h (Read RAM, Read ROM, Write RAM)". With live_word, a writable value also says whether bit
// 0x100 is set, so 0x0103 gives "0103h (Read RAM, Write RAM, Live)". A word of 0 has no
// parenthesis.
std::string AccessText(uint16_t usage, bool live_word) {
  std::string text = UPIDHex(usage);
  if (usage == 0) return text;
  text += " (";
  if (usage & 0x1) text += "Read RAM, ";
  if (usage & 0x4) text += "Read ROM, ";
  if (usage & 0x2) text += "Write RAM, ";
  if (usage & 0x8) text += "Write ROM, ";
  if (live_word && (usage & kWritable)) text += (usage & 0x100) ? "Live" : "Non-Live";
  // Each name brings its own separator, so the last one is cut when no live word follows it.
  if (text.ends_with(", ")) text.resize(text.size() - 2);
  return text + ")";
}

std::string Cell(const std::string& text) { return "<td VALIGN=\"TOP\">" + text + "</td>"; }

std::string HeaderCell(const char* width, const std::string& text) {
  return Format("<td WIDTH=\"%s\" VALIGN=\"TOP\" BGCOLOR=\"#000000\"><b><font "
                "COLOR=\"#ffffff\">%s</font></b></td>",
                width, text);
}

// A labelled row of the section's first table.
void AddInfoRow(std::string& html, const char* label, const std::string& content) {
  Add(html, "<tr valign=\"TOP\">");
  Add(html, Format("<td><b>%s</b></td>", label));
  Add(html, "<td>" + content + "<br>&#160</td>");
  Add(html, "</tr>");
}

// Leaves its table open: the identity rows and the rows of the kind go into it, and the code for
// the kind has to close it.
void AddSectionHead(std::string& html, const char* kind, int32_t device_upid) {
  Add(html, "");
  Add(html, Format("<p><h3>%s %s</h3></p>", kind, UPIDHex(device_upid)));
  Add(html, "");
  Add(html, "<table rules=none  border=0 width=600>");
  Add(html, "");
}

// The UPID, description, type and access rows.
void AddIdentityRows(std::string& html, int32_t device_upid, const std::string& info,
                     const std::string& type, const std::string& access) {
  AddInfoRow(html, "UPID:", Format("%s  (Decimal: %d)", UPIDHex(device_upid), device_upid));
  Add(html, "");
  AddInfoRow(html, "Description:", Html(info));
  Add(html, "");
  AddInfoRow(html, "Data Type:", Html(type));
  Add(html, "");
  AddInfoRow(html, "Access Code:", access);
}

// Ends the section's first table before it starts the four-column value table, so it has to come
// after the last AddInfoRow of the section. The caller closes the value table.
void AddValueTableHead(std::string& html) {
  Add(html, "");
  Add(html, "</table>");
  Add(html, "");
  Add(html, kValueTable);
  Add(html, "<tr>");
  for (const char* caption : {"&#160", "Scaled", "Decimal", "Hexadecimal"}) {
    Add(html, HeaderCell("25%", caption));
  }
  Add(html, "</tr>");
  Add(html, "");
}

void AddRow(std::string& html, const std::vector<std::string>& cells) {
  Add(html, "<tr>");
  for (const std::string& cell : cells) Add(html, Cell(cell));
  Add(html, "</tr>");
  Add(html, "");
}

// The scale and, when it is not 0 raw, the offset of a unit.
void AddScaleRows(std::string& html, const TUnitInfo& unit, const std::string& caption,
                  int32_t digits) {
  AddRow(html, {"Scale", FloatToStr(unit.Scale) + " " + Html(caption), "1",
                HexDigits(1, digits) + "h"});
  // The offset is held in scaled units, so dividing by the scale gives the raw count: an offset of
  // 10 at a scale of 0.5 is 20 raw, 0014h in four digits. An offset that rounds to 0 raw gets no
  // row.
  const auto raw_offset = static_cast<int64_t>(std::llround(unit.Offset / unit.Scale));
  if (raw_offset == 0) return;
  AddRow(html, {"Offset", FloatToStr(unit.Offset) + " " + Html(caption),
                Format("%lld", static_cast<long long>(raw_offset)),
                HexDigits(raw_offset, digits) + "h"});
}

void AddDisplayModeRow(std::string& html, const std::string& mode) {
  Add(html, "<tr>");
  Add(html, Cell("Default Display Mode"));
  for (const char* column : {"SCALED", "DEC", "HEX"}) {
    Add(html, Cell(mode == column ? "x" : "&#160"));
  }
  Add(html, "</tr>");
  Add(html, "");
}

// The stringlet row of a text that is only read.
void AddStringletUPIDRow(std::string& html, int32_t device_upid, int32_t max_size) {
  Add(html, "<tr valign=\"TOP\">");
  // A word holds four characters, so a text of up to four needs one UPID, the one after the text's
  // own. Longer texts show a range: 10 characters at 1000h give (10 - 1) / 4 + 1 = 3 words, 1001h
  // .. 1003h. Callers leave out a size of 0.
  if (max_size <= 4) {
    Add(html, "<td><b>Stringlet UPID:</b></td>");
    Add(html, "<td>" + UPIDHex(device_upid + 1) + "<br>&#160</td>");
  } else {
    Add(html, "<td><b>Stringlet UPIDs:</b></td>");
    Add(html, "<td>" + UPIDHex(device_upid + 1) + " .. " +
                  UPIDHex(device_upid + (max_size - 1) / 4 + 1) + " <br>&#160</td>");
  }
  Add(html, "<td>      <br>&#160</td>");
  Add(html, "</tr>");
  Add(html, "");
}

// A text between quote marks, as an entity that cannot merge with a following digit.
std::string Quoted(const std::string& text) { return "&#39;" + Html(text) + "&#39;"; }

}  // namespace

// Works without a parameter service too, as when only variables are documented: name then serves
// as the title. The result is already escaped.
std::string TParameterTreePrint::PartTitle(int32_t title_upid, const char* name) const {
  const TParameter* title = parameters_ ? parameters_->GetParameter(title_upid) : nullptr;
  return Html(title ? title->GetStringValue() : name);
}

// Both pointers replace the members of the object, because PartTitle and the string section read
// the parameter service from there. The parameters of all chosen parts come first, then the
// variables of the same parts. Each part is found by trying every UPID of its range in ascending
// order, and a number without an object is passed over. A null service leaves out its half.
std::string TParameterTreePrint::HtmlReference(TParameterService* parameters,
                                               TVariableService* variables) {
  parameters_ = parameters;
  variables_ = variables;
  std::string html;
  for (const char* line : {"<html>", "<head>",
                           "<meta HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                           "charset=windows-1252\">"}) {
    Add(html, line);
  }
  Add(html, Format("<title>%s</title>", kTitle));
  for (const char* line : {"</head>", "<body>", ""}) Add(html, line);
  if (parameters_) {
    Add(html, Format("<p><h1>%s</h1></p>", kTitle));
    for (const TReferencePart& part : kParts) {
      if ((TreeFlags & part.Flag) == 0) continue;
      Add(html, "");
      Add(html, "<p><h2>Parameters of " + PartTitle(part.TitleUPID, part.Name) + ":</h2></p>");
      Add(html, "");
      for (int32_t upid = part.FirstUPID; upid < part.FirstUPID + kPartSize; ++upid) {
        if (const TParameter* node = parameters_->GetParameter(upid)) {
          WriteHtmlParameterSection(*node, html);
        }
      }
    }
  }
  if (variables_) {
    for (const TReferencePart& part : kParts) {
      if ((TreeFlags & part.Flag) == 0) continue;
      Add(html, "");
      Add(html, "<p><h2>Variables of " + PartTitle(part.TitleUPID, part.Name) + ":</h2></p>");
      Add(html, "");
      for (int32_t upid = part.FirstUPID; upid < part.FirstUPID + kPartSize; ++upid) {
        // Variables are looked up by text, here the UPID in decimal digits: 0x1000 is asked for as
        // "4096".
        if (const TVarItem* variable = variables_->FindVarItem(std::to_string(upid))) {
          WriteHtmlVariableSection(*variable, html);
        }
      }
    }
  }
  Add(html, "</body>");
  Add(html, "</html>");
  return html;
}

void TParameterTreePrint::WriteHtmlParameterSection(const TParameter& node,
                                                    std::string& html) const {
  // The checks come before the first output: a node that fails them leaves no heading and no open
  // table behind.
  if (!Passes(node) || node.DeviceUPID() >= TParameter::kNoDeviceValue) return;
  AddSectionHead(html, "Parameter", node.DeviceUPID());
  // The parent links lead upwards, so each ancestor goes in front to get the outermost directory
  // first. Ancestors without a caption are left out and take no indentation.
  std::vector<const TParameter*> ancestors;
  for (const TParameter* above = node.Parent(); above; above = above->Parent()) {
    if (!above->Caption().empty()) ancestors.insert(ancestors.begin(), above);
  }
  std::string path = "Parameters";
  std::string indent;
  for (const TParameter* above : ancestors) {
    indent += "&#160 &#160 ";
    path += "<BR>" + indent + Html(above->Caption());
  }
  path += "<BR>" + indent + "&#160 &#160 <b>" + Html(node.Caption()) + "</b>";
  Add(html, "<tr valign=\"TOP\">");
  Add(html, "<td width=25%><b>Path/Name:</b></td>");
  Add(html, "<td width=75%>" + path + " <br>&#160</td>");
  Add(html, "</tr>");
  Add(html, "");
  AddIdentityRows(html, node.DeviceUPID(),
                  node.Properties().GetInfoText(ProgramLanguages.InfoSysLanguage),
                  node.TypeName(), AccessText(node.AddrUsage(), true));
  // The first table is still open here, and each branch has to close it: the integer and boolean
  // parts through AddValueTableHead, the others by writing the end tag themselves.
  switch (KindOf(node)) {
    case pkInteger:
      WriteHtmlIntegerPart(node, html);
      break;
    case pkString:
      WriteHtmlStringPart(node, html);
      break;
    case pkBoolean:
      WriteHtmlBooleanPart(node, html);
      break;
    case pkEnumDir:
    case pkRadioDir:
    case pkBitRadioDir:
      WriteHtmlChoicePart(node, html);
      break;
    case pkOther:
      Add(html, "</table>");
      Add(html, "");
      break;
  }
  Add(html, "<p><br>&#160</p>");
}

void TParameterTreePrint::WriteHtmlIntegerPart(const TParameter& node, std::string& html) const {
  // The reference cast throws std::bad_cast for another class. KindOf gives pkInteger only to
  // nodes of this class, so the call must stay behind that switch.
  const auto& integer = dynamic_cast<const TGenericIntParameter&>(node);
  const TUnitSystem system = CurrentUnitSystem();
  const int32_t digits = DigitsOfWidth(integer.Width());
  AddValueTableHead(html);
  // With ScaleFromUPID the scale rows and the scaled limits are left out; only raw decimal and
  // hexadecimal values are shown.
  if (!integer.ScaleFromUPID()) {
    AddScaleRows(html, integer.Unit().GetUnitInfo(system), integer.Unit().GetCaption(system),
                 digits);
  }
  if (node.AddrUsage() & kWritable) {
    const auto row = [&](const char* name, auto text_of) {
      const TParameterValueText scaled = text_of("SCALED");
      const std::string scaled_cell =
          integer.ScaleFromUPID() ? "&#160" : Html(scaled.Value) + " " + Html(scaled.Unit);
      AddRow(html, {name, scaled_cell, Html(text_of("DEC").Value), Html(text_of("HEX").Value)});
    };
    row("Minimal Value", [&](const char* mode) { return integer.GetMinText(system, mode); });
    row("Maximal Value", [&](const char* mode) { return integer.GetMaxText(system, mode); });
    row("Default Value", [&](const char* mode) { return integer.GetDefaultText(system, mode); });
  }
  AddDisplayModeRow(html, node.GetDisplayMode());
  Add(html, "</table>");
}

void TParameterTreePrint::WriteHtmlStringPart(const TParameter& node, std::string& html) const {
  const int32_t max_size = TextMaxSize(node);
  AddInfoRow(html, "Maximal Length:", Format("%d Characters", max_size));
  Add(html, "");
  // A writable text shows its default, split into the words the drive numbers; a text that is only
  // read gets just the UPIDs of its words, as one more row of the first table.
  if (node.AddrUsage() & kWritable) {
    const std::string text = node.GetDefaultText(CurrentUnitSystem(), "").Value;
    AddInfoRow(html, "Default String:", Quoted(text));
    Add(html, "");
    Add(html, "</table>");
    Add(html, "");
    Add(html, kValueTable);
    Add(html, "<tr>");
    for (const char* caption :
         {"Stringlet UPID", "Default Stringlet", "Decimal Value", "Hexadecimal Value"}) {
      Add(html, HeaderCell("25%", caption));
    }
    Add(html, "</tr>");
    // Drives of the fourth protocol generation number the stringlets from DEVICE_UPID itself.
    const auto* commands = parameters_->CommandSet();
    // n counts from 1, so for a parameter at 1000h the first stringlet is 1001h without the shift
    // and 1000h with it.
    const int32_t shift = commands && commands->StringReadPattern() ? 1 : 0;
    // The count follows the maximal length and not the default's: with 12 characters allowed and
    // the default "ABCDE", the rows are "ABCD", "E" and an empty one with the value 0.
    for (int32_t n = 1; n <= StringletCount(max_size); ++n) {
      const std::string stringlet = Stringlet(text, n);
      const uint32_t word = StringletWord(stringlet);
      AddRow(html, {UPIDHex(node.DeviceUPID() + n - shift), Quoted(stringlet),
                    Format("%u", word), HexDigits(word, 8) + "h"});
    }
    Add(html, "");
    Add(html, "</table>");
    return;
  }
  if (max_size != 0) AddStringletUPIDRow(html, node.DeviceUPID(), max_size);
  Add(html, "</table>");
  Add(html, "");
}

void TParameterTreePrint::WriteHtmlBooleanPart(const TParameter& node, std::string& html) const {
  AddValueTableHead(html);
  if (node.AddrUsage() & kWritable) {
    const TUnitSystem system = CurrentUnitSystem();
    const TParameterValueText scaled = node.GetDefaultText(system, "SCALED");
    AddRow(html, {"Default Value", Html(scaled.Value) + " " + Html(scaled.Unit),
                  Html(node.GetDefaultText(system, "DEC").Value),
                  Html(node.GetDefaultText(system, "HEX").Value)});
  }
  AddDisplayModeRow(html, node.GetDisplayMode());
  Add(html, "</table>");
}

void TParameterTreePrint::WriteHtmlChoicePart(const TParameter& node, std::string& html) const {
  // Closed before the early return, so that a directory without children ends its markup too.
  Add(html, "</table>");
  Add(html, "");
  const TChoiceView choice(node);
  const std::vector<TParameter*> children = choice.Children();
  if (children.empty()) return;
  const bool writable = (node.AddrUsage() & kWritable) != 0;
  const TParameterKind kind = KindOf(node);
  // One digit for bit radio directories, two for 8-bit enumerations, four for the rest: a value of
  // 10 shows as Ah, 0Ah or 000Ah.
  const int32_t digits =
      kind == pkBitRadioDir ? 1 : (kind == pkEnumDir && choice.Member().width == 1) ? 2 : 4;
  Add(html, "");
  Add(html, kValueTable);
  Add(html, "<tr>");
  Add(html, HeaderCell("45%", "Child Name"));
  Add(html, HeaderCell("20%", "Child Value Decimal"));
  Add(html, HeaderCell("20%", "Child Value Hexadecimal"));
  if (writable) Add(html, HeaderCell("15%", "Default Selection"));
  Add(html, "</tr>");
  Add(html, "");
  for (const TParameter* child : children) {
    if (!Passes(*child)) continue;
    const int64_t value = child->AsChoiceChild()->ChildValue();
    std::vector<std::string> cells = {Html(child->Caption()),
                                      Format("%lld", static_cast<long long>(value)),
                                      HexDigits(value, digits) + "h"};
    // Compares values, not positions: if no listed child has the default value, no row is marked.
    // The cell must exist exactly when its header does.
    if (writable) cells.push_back(value == choice.DefValue() ? "x" : "&#160");
    AddRow(html, cells);
  }
  Add(html, "");
  Add(html, "</table>");
}

void TParameterTreePrint::WriteHtmlVariableSection(const TVarItem& variable,
                                                   std::string& html) const {
  // A variable needs the read permission of its section as well as its own; one bit shared with
  // ReadMask is enough for each.
  if ((ReadMask & variable.Permission()) == 0 || (ReadMask & variable.Section().Permission()) == 0)
    return;
  AddSectionHead(html, "Variable", variable.DeviceUPID());
  Add(html, "<tr valign=\"TOP\">");
  Add(html, "<td width=25%><b>Path/Name:</b></td>");
  Add(html, "<td width=75%>Variables<BR>&#160 &#160 " + Html(variable.Section().Caption()) +
                "<BR>&#160 &#160 &#160 &#160 <b>" + Html(variable.Name()) + "</b><br>&#160</td>");
  Add(html, "</tr>");
  Add(html, "");
  AddIdentityRows(html, variable.DeviceUPID(),
                  variable.Properties().GetInfoText(ProgramLanguages.InfoSysLanguage),
                  TVariableManager::GetVarTypeCaption(variable.GetVarTypeCode()),
                  AccessText(variable.AddrUsage(), false));
  // A float variable is kept out of the integer table, even where the first cast accepts it, and
  // goes on to the branches below.
  if (dynamic_cast<const TIntVarItem*>(&variable) &&
      !dynamic_cast<const TFloatVarItem*>(&variable)) {
    AddValueTableHead(html);
    const int32_t digits = DigitsOfWidth(variable.GetDataSize());
    AddScaleRows(html, {variable.GetUnitText(), variable.GetOffset(), variable.GetScale()},
                 variable.GetUnitText(), digits);
    AddDisplayModeRow(html, variable.DisplayMode());
    Add(html, "");
    Add(html, "</table>");
    Add(html, "");
  } else if (const auto* text = dynamic_cast<const TStringVarItem*>(&variable)) {
    AddInfoRow(html, "Maximal Length:", Format("%d Characters", text->MaxSize()));
    Add(html, "");
    if (text->MaxSize() > 0) AddStringletUPIDRow(html, variable.DeviceUPID(), text->MaxSize());
    Add(html, "");
    Add(html, "</table>");
    Add(html, "");
  } else if (const auto* enumeration = dynamic_cast<const TEnumDirVarItem*>(&variable)) {
    Add(html, "");
    Add(html, "</table>");
    Add(html, "");
    if (!enumeration->Children().empty()) {
      // Unlike the choice parameters, the digits follow the data size of the variable: a child
      // value of 3 shows as 03h for one byte and 00000003h for four.
      const int32_t digits = DigitsOfWidth(variable.GetDataSize());
      Add(html, "");
      Add(html, kValueTable);
      Add(html, "<tr>");
      Add(html, HeaderCell("45%", "Child Name"));
      Add(html, HeaderCell("20%", "Child Value Decimal"));
      Add(html, HeaderCell("20%", "Child Value Hexadecimal"));
      Add(html, "</tr>");
      Add(html, "");
      for (const TEnumChildVarItem& child : enumeration->Children()) {
        if ((child.Permission & ReadMask) == 0) continue;
        AddRow(html, {Html(child.Caption), Format("%d", child.Value),
                      HexDigits(child.Value, digits) + "h"});
      }
      Add(html, "");
      Add(html, "</table>");
    }
  } else {
    Add(html, "");
    Add(html, "</table>");
    Add(html, "");
  }
  Add(html, "<p><br>&#160</p>");
}

}  // namespace tav
