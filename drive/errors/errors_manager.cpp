/*
 * Takes ownership of the view factory and defines the global pointer, null at first, through which
 * services reach it.
 */
#include "drive/errors/errors_manager.h"

#include <utility>

namespace tav {

TErrorsManager* ErrorsManager = nullptr;

TErrorsManager::TErrorsManager(std::unique_ptr<TApplicationViewFactory> view_factory)
    : view_factory_(std::move(view_factory)) {}

TErrorsManager::~TErrorsManager() = default;

}  // namespace tav
