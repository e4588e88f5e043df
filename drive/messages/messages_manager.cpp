/*
 * Holds the messages window's view factory for the manager's lifetime; the global pointer starts
 * as null.
 */
#include "drive/messages/messages_manager.h"

#include <utility>

namespace tav {

TMessagesManager* MessagesManager = nullptr;

TMessagesManager::TMessagesManager(std::unique_ptr<TApplicationViewFactory> view_factory)
    : view_factory_(std::move(view_factory)) {}

TMessagesManager::~TMessagesManager() = default;

}  // namespace tav
