#pragma once

#include <memory>

#include "ui/form.h"

namespace tav {
class TSLDictionary;
class TZebTable;
}  // namespace tav

namespace tav::form_png {

// A page of the edition table window: the column header and eight command rows, built as the
// window builds them, showing the first eight commands of the table drive's preset table as the
// table service reads them (table filled into table), in the language's texts.
std::unique_ptr<TForm> CommandRowsSample(const TSLDictionary& texts, TZebTable& table);

}  // namespace tav::form_png
