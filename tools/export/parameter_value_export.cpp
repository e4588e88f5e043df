// The parameter value file (".pvl") and the UPID list of TParameterTreePrint.
#include "data/modules/module_service.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/directory_parameter.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/units/unit_manager.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "runtime/text/format.h"
#include "tools/export/hex_digits.h"
#include "tools/export/parameter_kind.h"
#include "tools/export/parameter_tree_print.h"

namespace tav {

namespace {

constexpr char kEol[] = "\r\n";
constexpr int32_t kUpidListSwitch = 1377;  // its value 16 or 17 numbers stringlets from the UPID
// WriteValueRows tests this bit of AddrUsage() and leaves out a parameter that lacks it. The UPID
// list does not apply the test.
constexpr uint16_t kROMWritable = 0x8;

void AddLine(std::string& text, const std::string& line) {
  text += line;
  text += kEol;
}

// "1234h," for the UPID, "000005DCh," for a value: rows are written by the thousand.
void AddHexField(std::string& row, int64_t value, int32_t digits) {
  AppendHexDigits(row, value, digits);
  row += "h,";
}

// One value row: DEVICE_UPID, value, access code, path (with its suffix) and shown value.
void AddValueRow(std::string& rows, int32_t device_upid, int64_t value, const TParameter& node,
                 const std::string& path, const std::string& path_suffix,
                 const std::string& shown) {
  AddHexField(rows, device_upid, 4);
  AddHexField(rows, value, 8);
  AddHexField(rows, node.AddrUsage(), 4);
  rows += path;
  rows += path_suffix;
  rows += ',';
  rows += shown;
  rows += kEol;
}

// One UPID list row: DEVICE_UPID, UPID and path.
void AddUpidRow(std::string& rows, int32_t device_upid, int32_t upid, const std::string& path) {
  AddHexField(rows, device_upid, 4);
  AddHexField(rows, upid, 4);
  rows += path;
  rows += kEol;
}

}  // namespace

std::string TParameterTreePrint::ValuesFileHead() {
  return std::string("@FileType,PVL") + kEol + "@FormatVersion,1" + kEol;
}

std::string TParameterTreePrint::UpidListHead() {
  return std::string("@FileType,UPID_LIST") + kEol + "@FormatVersion,1" + kEol;
}

void TParameterTreePrint::ExportParameterValues(TParameterService& service, uint8_t export_mode,
                                                std::string& text) {
  // The service has to be stored before the walk starts, because StringletShift and
  // WriteObjectHead read parameters_ rather than take an argument.
  parameters_ = &service;
  export_mode_ = export_mode;
  WriteParameterObjects(
      text, "@Col1:UPID,@Col2:Value,@Col3:Access Code,@Col4:Caption,@Col5:ScaledValue Unit",
      &TParameterTreePrint::WriteValueRows);
}

void TParameterTreePrint::ExportUpidList(TParameterService& service, std::string& text) {
  parameters_ = &service;
  // The reference cast throws std::bad_cast if the service has another type, and this happens
  // before any text is added.
  variables_ = &dynamic_cast<TVariableService&>(service.Device().GetService("VariableService"));
  WriteParameterObjects(text, "@Col1:UPID,@Col2:MasterUPID,@Col3:Path",
                        &TParameterTreePrint::WriteUpidRows);
  WriteVariableObject(text);
}

// Gives the amount subtracted from the device UPID of a string's n-th part. A missing or invalid
// switch parameter counts as 0, the same as a value other than 16 or 17. For a string at device
// UPID 100, the first part is numbered 101 with shift 0 and 100 with shift 1.
int32_t TParameterTreePrint::StringletShift() const {
  const TParameter* upid_list = parameters_->GetParameter(kUpidListSwitch);
  if (!upid_list || !upid_list->IsValid()) return 0;
  const int64_t value = upid_list->GetRawValue();
  return value == 16 || value == 17 ? 1 : 0;
}

// Walks each top directory and lets the row writer fill a buffer per node. The object head is held
// back until a node yields a row, so a directory in which all nodes are filtered out leaves no
// trace in the text.
void TParameterTreePrint::WriteParameterObjects(std::string& text, const char* columns,
                                                TRowWriter row) {
  // Read once per export, so that all strings in one output are numbered alike.
  stringlet_shift_ = StringletShift();
  // Declared outside the loops and cleared per node, so its capacity is reused.
  std::string rows;
  for (int32_t i = 0; i < parameters_->GetTopDirectoryCount(); ++i) {
    TDirectoryParameter& top = parameters_->GetTopDirectory(i);
    // Each top directory forms its own object, so the flag must be reset here. Otherwise the
    // second directory would get no head.
    header_written_ = false;
    top.Iterate(false, [&](TParameter& node, bool&) {
      rows.clear();
      (this->*row)(node, rows);
      if (rows.empty()) return;
      if (!header_written_) {
        header_written_ = true;
        // The head takes its tree name from the first node that produced a row, not from the
        // directory itself.
        WriteObjectHead(node, columns, text);
      }
      text += rows;
    });
    // Closes the object under the same condition that opened it.
    if (header_written_) {
      AddLine(text, "@EndData");
      AddLine(text, "@EndObject");
      AddLine(text, "");
    }
  }
}

void TParameterTreePrint::WriteObjectHead(const TParameter& node, const char* columns,
                                          std::string& text) const {
  const auto& modules =
      dynamic_cast<const TModuleService&>(parameters_->Device().GetService("ModuleService"));
  const std::string tree_name = node.GetTreeName();
  for (int32_t i = 0; i < modules.GetModuleCount(); ++i) {
    const TModuleItem& module = modules.GetModule(i);
    // Modules are matched by tree name, and the break below makes the first match win, so a tree
    // name listed twice still gives one head.
    if (module.TreeName != tree_name) continue;
    AddLine(text, "");
    AddLine(text, "@StartObject,Parameter");
    AddLine(text, "@TreeFileName," + module.TreeName);
    AddLine(text, Format("@TreeLayer,%d", module.TreeLevel));
    AddLine(text, Format("@TreeID,%d", module.TreeID));
    AddLine(text, Format("@MainVersion,%d", module.Version));
    AddLine(text, Format("@SubVersion,%d", module.SubVersion));
    AddLine(text, "@Revision," + module.BetaInfo);
    break;
  }
  AddLine(text, "@StartData");
  AddLine(text, columns);
}

// Compares the current value with the default in the form that suits the kind. Parameters of kind
// pkOther count as unchanged.
bool TParameterTreePrint::Changed(const TParameter& node) {
  const TUnitSystem system = CurrentUnitSystem();
  switch (KindOf(node)) {
    case pkInteger:
      return node.GetRawValue() != dynamic_cast<const TGenericIntParameter&>(node).GetRawDefault();
    case pkBoolean:
      // The default is available here as text, so "1" stands for true and any other text for
      // false.
      return node.GetBoolValue() != (node.GetDefaultText(system, "DEC").Value == "1");
    case pkString:
      return node.GetStringValue() != node.GetDefaultText(system, "").Value;
    case pkEnumDir:
    case pkRadioDir:
    case pkBitRadioDir:
      return node.GetRawValue() != TChoiceView(node).DefValue();
    case pkOther:
      break;
  }
  return false;
}

void TParameterTreePrint::WriteValueRows(const TParameter& node, std::string& rows) {
  const TParameterKind kind = KindOf(node);
  // The cheap filters come first, so path and value texts are built just for parameters that will
  // be written.
  if (kind == pkOther || (node.AddrUsage() & kROMWritable) == 0) return;
  if (export_mode_ == emChanged && !Changed(node)) return;
  const std::string path = node.GetPathName();
  switch (kind) {
    case pkInteger: {
      const TParameterValueText shown =
          node.GetValueText(CurrentUnitSystem(), node.GetDisplayMode());
      // The value column holds the raw number and the last column the scaled text. Raw 1500 shown
      // as "15" with unit "mm" gives 000005DCh in the second column and "15 mm" in the fifth. An
      // empty unit still leaves the space after the number.
      AddValueRow(rows, node.DeviceUPID(), node.GetRawValue(), node, path, "",
                  shown.Value + " " + shown.Unit);
      break;
    }
    case pkBoolean:
      AddValueRow(rows, node.DeviceUPID(), node.GetBoolValue() ? 1 : 0, node, path, "",
                  node.GetValueText(CurrentUnitSystem(), node.GetDisplayMode()).Value);
      break;
    case pkEnumDir:
    case pkRadioDir:
    case pkBitRadioDir: {
      // There may be no selected entry for the raw value. The row is then written with an empty
      // shown text, so the raw value is not lost.
      const TParameter* selected = TChoiceView(node).Selected();
      std::string shown = selected ? selected->GetChildValueText(node.GetDisplayMode()) : "";
      if (kind == pkBitRadioDir) shown += " ";
      AddValueRow(rows, node.DeviceUPID(), node.GetRawValue(), node, path, "", shown);
      break;
    }
    case pkString: {
      // At most the first 64 bytes of the text are exported.
      const std::string value = node.GetStringValue().substr(0, 64);
      // The number of rows follows TextMaxSize(node), not the length of the current text.
      // Numbering starts at 1, which the shift relies on.
      for (int32_t n = 1; n <= StringletCount(TextMaxSize(node)); ++n) {
        const std::string stringlet = Stringlet(value, n);
        // The path suffix carries n unshifted, so the first part is "_1" whether its device UPID
        // is 100 or 101.
        AddValueRow(rows, node.DeviceUPID() + n - stringlet_shift_, StringletWord(stringlet), node,
                    path, "_" + std::to_string(n), stringlet);
      }
      break;
    }
    case pkOther:
      break;
  }
}

// Lists parameters of each known kind without regard to write access or export mode. It therefore
// covers parameters that the value file leaves out.
void TParameterTreePrint::WriteUpidRows(const TParameter& node, std::string& rows) {
  const TParameterKind kind = KindOf(node);
  if (kind == pkOther) return;
  const std::string path = node.GetPathName();
  if (kind != pkString) {
    AddUpidRow(rows, node.DeviceUPID(), node.UPID(), path);
    return;
  }
  for (int32_t n = 1; n <= StringletCount(TextMaxSize(node)); ++n) {
    // The shift applies to the first column alone. With device UPID 100, UPID 200 and shift 1, the
    // first two rows pair 100 with 201 and 101 with 202. The path is repeated without a suffix,
    // unlike in the value rows.
    AddUpidRow(rows, node.DeviceUPID() + n - stringlet_shift_, node.UPID() + n, path);
  }
}

// Writes one object for all sections together. Its frame appears even when there is no variable to
// list, unlike the parameter objects.
void TParameterTreePrint::WriteVariableObject(std::string& text) const {
  AddLine(text, "");
  AddLine(text, "@StartObject,Variable");
  AddLine(text, "@StartData");
  AddLine(text, "@Col1:UPID,@Col2:MasterUPID,@Col3:Path");
  for (int32_t s = 0; s < variables_->GetDirCount(); ++s) {
    const TDirItem& section = variables_->GetDirItem(s);
    for (int32_t v = 0; v < section.GetVarCount(); ++v) {
      const TVarItem& variable = section.GetVarItem(v);
      if (variable.IsUserDefined()) continue;
      // Rows go straight into the text, since the head is already written. The path is the section
      // caption and the variable name joined by one backslash.
      AddUpidRow(text, variable.DeviceUPID(), variable.UPID(),
                 section.Caption() + "\\" + variable.Name());
    }
  }
  AddLine(text, "@EndData");
  AddLine(text, "@EndObject");
  AddLine(text, "");
}

}  // namespace tav
