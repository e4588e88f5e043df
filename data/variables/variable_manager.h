#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/variables/var_item_class.h"
#include "device/views/application_view_factory.h"
#include "runtime/objects/name_index.h"

namespace tav {

class TSLNamedCollection;

// The one registry of variable classes by type name, with the type keywords of the description
// files, the default layout of the variable windows and the view factories of the variable
// service's entry and of its sections' entries. GUI thread only.
class TVariableManager {
 public:
  static constexpr int32_t kColumnCount = 7;

  // The factories come from the application; tests go without. Every column 50 wide.
  explicit TVariableManager(std::unique_ptr<TApplicationViewFactory> section_views = nullptr,
                            std::unique_ptr<TApplicationViewFactory> service_views = nullptr);

  // From settings' "DisplayInfo", when there is one: "ShowDetails" and the "Width" of each entry
  // of "WidthsArray", from the first column on; entries beyond the columns are ignored.
  void LoadDisplayInfo(const TSLNamedCollection& settings);
  // Raises "TVariableManager.GetColumnWidth: index <index> out of range" outside 0 to 6.
  int32_t GetColumnWidth(int32_t index) const;
  // A width the user gave a column of a view, with which views go on; an index beyond the columns
  // changes nothing.
  void SetColumnWidth(int32_t index, int32_t width);

  // The code of a type keyword, compared in capitals; 0 for a word that is none.
  static int32_t GetVarTypeCode(const std::string& keyword);
  // The caption of a code, "NotDef" for one that is none.
  static std::string GetVarTypeCaption(int32_t code);

  // A type name registered already, in any letter case, raises
  // "TVariableManager.RegisterVariableClass: variable class with name <name> already registered".
  void RegisterVariableClass(TVarItemClass variable_class, const std::string& type_name);
  // Raises "TVariableManager.GetVariableClass: variable class with name <name> doesn't exist".
  const TVarItemClass& GetVariableClass(const std::string& type_name) const;

  TApplicationViewFactory* SectionViews() const { return section_views_.get(); }
  TApplicationViewFactory* ServiceViews() const { return service_views_.get(); }

  bool ShowDetails = false;

 private:
  std::array<int32_t, kColumnCount> column_widths_;
  std::unique_ptr<TApplicationViewFactory> section_views_;
  std::unique_ptr<TApplicationViewFactory> service_views_;
  TNameIndex<TVarItemClass> classes_;
};

// The Permission bits of sections and variables that a user level sees and may write. The masks
// are cumulative: each level sees and writes what the levels below it do, GUEST (1) sees 0x40,
// USER (3) adds 0x01 and writes 0x02, SERVICE (7) adds 0x04 and 0x08, DEVELOPER (15) 0x10 and
// 0x20; any other level neither sees nor writes anything.
uint8_t VariableVisibleMask(int32_t user_level);
uint8_t VariableWriteMask(int32_t user_level);

// The program's variable manager, nullptr until the start-up creates it.
extern TVariableManager* VariableManager;

}  // namespace tav
