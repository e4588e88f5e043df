/*
 * Makes the command table manager, building the entry template once, at construction.
 */
#include "drive/command_table/command_table_manager.h"

#include <utility>

#include "drive/command_table/command_table_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TCommandTableManager* CommandTableManager = nullptr;

TCommandTableManager::TCommandTableManager(std::unique_ptr<TApplicationViewFactory> view_factory)
    : view_factory_(std::move(view_factory)),
      entry_template_(TCommandTableArray::MakeEntryTemplate()) {}

// Defined here because the header only forward-declares TSLDictionary, which entry_template_
// refers to.
TCommandTableManager::~TCommandTableManager() = default;

}  // namespace tav
