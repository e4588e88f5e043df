#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/parameters/parameter.h"
#include "device/views/application_view_factory.h"
#include "runtime/objects/name_index.h"

namespace tav {

class TSLNamedCollection;

// The one registry of parameter classes by the type word of their description records, with the
// default layout of the parameter views and the view factory of every directory's model item.
// GUI thread only.
class TParameterManager {
 public:
  static constexpr int32_t kColumnCount = 11;

  TParameterManager();  // every column 50 wide

  // From settings' "DisplayInfo", when there is one: "ShowDetails" and the "Width" of each entry
  // of "WidthsArray", from the first column on; entries beyond the columns are ignored.
  void LoadDisplayInfo(const TSLNamedCollection& settings);
  // Raises "<class>.GetColumnWidth: index <index> out of range" outside 0 to 10.
  int32_t GetColumnWidth(int32_t index) const;
  // A width the user gave a column of a view, with which views go on; an index beyond the columns
  // changes nothing.
  void SetColumnWidth(int32_t index, int32_t width);

  // A type word registered already, in any letter case, raises "<class>.RegisterParameterClass:
  // parameter class with name <word> already registered".
  void RegisterParameterClass(TParameterClass parameter_class, const std::string& type_word);
  bool ParameterClassExists(const std::string& type_word) const;
  // Raises "<class>.GetParameterClass: parameter class with name <word> doesn't exist".
  const TParameterClass& GetParameterClass(const std::string& type_word) const;

  void SetViewFactory(std::unique_ptr<TApplicationViewFactory> factory);
  TApplicationViewFactory* ViewFactory() const { return view_factory_.get(); }

  bool ShowDetails = false;

 private:
  std::array<int32_t, kColumnCount> column_widths_;
  std::unique_ptr<TApplicationViewFactory> view_factory_;
  TNameIndex<TParameterClass> classes_;
};

// The program's parameter manager, nullptr until the start-up creates it.
extern TParameterManager* ParameterManager;

}  // namespace tav
