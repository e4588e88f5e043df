/*
 * Maps the type word of a description record to the parameter class that makes its node, and holds
 * the column widths and the view factory that the views share. Classes have to be registered
 * before TParameterService::LoadTree runs, which looks up the class of each record here;
 * registration and lookup both raise on failure rather than fall back on something else.
 */
#include "data/parameters/parameter_manager.h"

#include <utility>

#include "data/display/display_info.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
const char kClassName[] = "TParameterManager";
}  // namespace

TParameterManager* ParameterManager = nullptr;

TParameterManager::TParameterManager() { column_widths_.fill(50); }

void TParameterManager::LoadDisplayInfo(const TSLNamedCollection& settings) {
  tav::LoadDisplayInfo(settings, ShowDetails, column_widths_);
}

int32_t TParameterManager::GetColumnWidth(int32_t index) const {
  return ColumnWidthAt(column_widths_, index, kClassName);
}

void TParameterManager::SetColumnWidth(int32_t index, int32_t width) {
  // The range is tested before the cast, as a negative index would turn into a huge size_t.
  if (index >= 0 && index < kColumnCount) column_widths_[static_cast<size_t>(index)] = width;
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
  // The factory held before is freed here, so a pointer taken earlier from ViewFactory() must not
  // be used any more.
  view_factory_ = std::move(factory);
}

}  // namespace tav
