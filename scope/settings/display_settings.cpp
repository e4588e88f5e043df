/*
 * Keeps the drawing settings of one X axis and four Y axes and moves them between memory and a
 * script dictionary. Loading and saving here only find or create the nested containers; each axis
 * handles its own keys. Y axes pair with array elements by index.
 */
#include "scope/settings/display_settings.h"

#include <algorithm>
#include <utility>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "scope/settings/dictionary_fields.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TDisplaySettings::TDisplaySettings(const TSLNamedCollection* dictionary) {
  if (!dictionary) return;
  if (const TSLNamedCollection* axis = DictionaryField(*dictionary, "AxisXInfo")) {
    axis_x_.LoadFromDictionary(*axis);
  }
  if (!dictionary->Exists("DisplayInfoArr")) return;
  const auto& axes = As<TSLArray>(dictionary->GetObjWithName("DisplayInfoArr"));
  // Six elements fill axes 0 to 3 and the last two are ignored; two elements leave axes 2 and 3 at
  // their defaults.
  for (int32_t i = 0; i < std::min(axes.GetCount(), kAxisCount); ++i) {
    axes_y_[static_cast<size_t>(i)].LoadFromDictionary(
        As<TSLNamedCollection>(axes.GetObjAtIndex(i)));
  }
}

TAxisDisplayInfo& TDisplaySettings::GetAxis(int32_t index) {
  // The const overload does the bounds check; const may be cast away because this overload runs on
  // a non-const object.
  return const_cast<TAxisDisplayInfo&>(std::as_const(*this).GetAxis(index));
}

const TAxisDisplayInfo& TDisplaySettings::GetAxis(int32_t index) const {
  if (index < 0 || index >= kAxisCount) {
    throw Exception(Format("TDisplaySettings.GetAxis: index %d out of bounds", index));
  }
  return axes_y_[static_cast<size_t>(index)];
}

void TDisplaySettings::Assign(const TDisplaySettings& other) {
  axis_x_.Assign(&other.axis_x_);
  for (size_t i = 0; i < axes_y_.size(); ++i) axes_y_[i].Assign(&other.axes_y_[i]);
}

void TDisplaySettings::SaveToDictionary(TSLNamedCollection& dictionary) const {
  if (!dictionary.Exists("AxisXInfo")) {
    dictionary.AddObject("AxisXInfo", MakeRef<TSLDictionary>().Get());
  }
  axis_x_.SaveToDictionary(As<TSLNamedCollection>(dictionary.GetObjWithName("AxisXInfo")));
  if (!dictionary.Exists("DisplayInfoArr")) {
    dictionary.AddObject("DisplayInfoArr", MakeRef<TSLArray>().Get());
  }
  auto& axes = As<TSLArray>(dictionary.GetObjWithName("DisplayInfoArr"));
  for (int32_t i = 0; i < kAxisCount; ++i) {
    // With two elements present, i = 2 and i = 3 each append one, so the element at i exists
    // before it is fetched.
    if (i == axes.GetCount()) axes.Add(MakeRef<TSLDictionary>().Get());
    axes_y_[static_cast<size_t>(i)].SaveToDictionary(As<TSLNamedCollection>(axes.GetObjAtIndex(i)));
  }
}

}  // namespace tav
