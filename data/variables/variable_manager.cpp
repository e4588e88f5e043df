/*
 * Maps type keywords to codes and captions, type names to variable classes and user levels to
 * permission masks, and keeps the default column widths. Keywords and masks come from constant
 * tables and need no manager object, while classes live in the instance and must be registered
 * before they are asked for. An unknown keyword, code or level gives a neutral result; an unknown
 * or repeated class name raises.
 */
#include "data/variables/variable_manager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "data/display/display_info.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
const char kClassName[] = "TVariableManager";

// The position in the table below makes the code: "SINT32" at index 2 has code 3. A row put in
// between would shift the codes of the rows after it.
struct TVarType {
  const char* keyword;
  const char* caption;
};

// By code, from 1 on.
const TVarType kVarTypes[] = {
    {"SINT16", "SInt16"},
    {"UINT16", "UInt16"},
    {"SINT32", "SInt32"},
    {"UINT32", "UInt32"},
    {"SINT48", "SInt48"},
    {"UINT48", "UInt48"},
    {"BOOL16", "Bool16"},
    {"STRING", "String"},
    {"TAVFLOAT", "TavFloat"},
    {"BOOL", "Bool"},
    {"SINT8", "SInt8"},
    {"UINT8", "UInt8"},
    {"ENUMDIR16", "UInt16 Enumerator"},
    {"ENUMCHILD16", "EnumChild16"},
    {"ENUMDIR8", "UInt8 Enumerator"},
    {"ENUMCHILD8", "EnumChild8"},
    {"FLOATIEEE754", "FloatIEEE754"},
};

struct TUserMasks {
  int32_t level;
  uint8_t visible;
  uint8_t write;
};

// Each row carries the bits of the row before: 0x45 is 0x41 with 0x04, and 0x0A is 0x02 with 0x08.
const TUserMasks kUserMasks[] = {
    {1, 0x40, 0x00},
    {3, 0x41, 0x02},
    {7, 0x45, 0x0A},
    {15, 0x55, 0x2A},
};

// Only an exact level matches: 5 finds nothing and does not fall back to the row of level 3.
const TUserMasks* FindUserMasks(int32_t user_level) {
  const auto found =
      std::find_if(std::begin(kUserMasks), std::end(kUserMasks),
                   [user_level](const TUserMasks& m) { return m.level == user_level; });
  return found == std::end(kUserMasks) ? nullptr : found;
}
}  // namespace

TVariableManager* VariableManager = nullptr;

TVariableManager::TVariableManager(std::unique_ptr<TApplicationViewFactory> section_views,
                                   std::unique_ptr<TApplicationViewFactory> service_views)
    : section_views_(std::move(section_views)), service_views_(std::move(service_views)) {
  // The array has no initializer of its own, so its elements would be indeterminate without this.
  column_widths_.fill(50);
}

void TVariableManager::LoadDisplayInfo(const TSLNamedCollection& settings) {
  // The qualifier is needed because the member of the same name hides the free function.
  tav::LoadDisplayInfo(settings, ShowDetails, column_widths_);
}

int32_t TVariableManager::GetColumnWidth(int32_t index) const {
  return ColumnWidthAt(column_widths_, index, kClassName);
}

void TVariableManager::SetColumnWidth(int32_t index, int32_t width) {
  if (index >= 0 && index < kColumnCount) column_widths_[static_cast<size_t>(index)] = width;
}

int32_t TVariableManager::GetVarTypeCode(const std::string& keyword) {
  const std::string capitals = UpperCase(keyword);
  for (size_t i = 0; i < std::size(kVarTypes); ++i) {
    if (capitals == kVarTypes[i].keyword) return static_cast<int32_t>(i + 1);
  }
  return 0;
}

std::string TVariableManager::GetVarTypeCaption(int32_t code) {
  if (code < 1 || code > static_cast<int32_t>(std::size(kVarTypes))) return "NotDef";
  return kVarTypes[code - 1].caption;
}

void TVariableManager::RegisterVariableClass(TVarItemClass variable_class,
                                             const std::string& type_name) {
  // Checked before adding, so a repeated name leaves the first registration in place.
  if (classes_.IndexOf(type_name) >= 0) {
    throw Exception(
        Format("%s.RegisterVariableClass: variable class with name %s already registered",
               kClassName, type_name));
  }
  classes_.Add(type_name, std::move(variable_class));
}

const TVarItemClass& TVariableManager::GetVariableClass(const std::string& type_name) const {
  const int32_t index = classes_.IndexOf(type_name);
  if (index < 0) {
    throw Exception(Format("%s.GetVariableClass: variable class with name %s doesn't exist",
                           kClassName, type_name));
  }
  return classes_.Value(index);
}

uint8_t VariableVisibleMask(int32_t user_level) {
  const TUserMasks* masks = FindUserMasks(user_level);
  return masks ? masks->visible : 0;
}

uint8_t VariableWriteMask(int32_t user_level) {
  const TUserMasks* masks = FindUserMasks(user_level);
  return masks ? masks->write : 0;
}

}  // namespace tav
