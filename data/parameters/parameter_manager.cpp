#include "data/parameters/parameter_manager.h"

#include <algorithm>
#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

namespace {
const char kClassName[] = "TParameterManager";
}  // namespace

TParameterManager* ParameterManager = nullptr;

TParameterManager::TParameterManager() { column_widths_.fill(50); }

void TParameterManager::LoadDisplayInfo(const TSLNamedCollection& settings) {
  if (!settings.Exists("DisplayInfo")) return;
  const auto& info = As<TSLNamedCollection>(settings.GetObjWithName("DisplayInfo"));
  ShowDetails = info.GetBoolean("ShowDetails");
  const auto& widths = As<TSLArray>(info.GetObjWithName("WidthsArray"));
  const int32_t count = std::min(widths.GetCount(), kColumnCount);
  for (int32_t i = 0; i < count; ++i) {
    const auto& entry = As<TSLNamedCollection>(widths.GetObjAtIndex(i));
    column_widths_[static_cast<size_t>(i)] = static_cast<int32_t>(entry.GetInteger("Width"));
  }
}

int32_t TParameterManager::GetColumnWidth(int32_t index) const {
  if (index < 0 || index >= kColumnCount) {
    throw Exception(Format("%s.GetColumnWidth: index %d out of range", kClassName, index));
  }
  return column_widths_[static_cast<size_t>(index)];
}

void TParameterManager::RegisterParameterClass(TParameterClass parameter_class,
                                               const std::string& type_word) {
  if (ParameterClassExists(type_word)) {
    throw Exception(
        Format("%s.RegisterParameterClass: parameter class with name %s already "
               "registered",
               kClassName, type_word));
  }
  classes_.Add(type_word, std::move(parameter_class));
}

bool TParameterManager::ParameterClassExists(const std::string& type_word) const {
  return classes_.IndexOf(type_word) >= 0;
}

const TParameterClass& TParameterManager::GetParameterClass(const std::string& type_word) const {
  const int32_t index = classes_.IndexOf(type_word);
  if (index < 0) {
    throw Exception(Format("%s.GetParameterClass: parameter class with name %s doesn't exist",
                           kClassName, type_word));
  }
  return classes_.Value(index);
}

void TParameterManager::SetViewFactory(std::unique_ptr<TApplicationViewFactory> factory) {
  view_factory_ = std::move(factory);
}

}  // namespace tav
