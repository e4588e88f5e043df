#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Owns the view factory of the messages window, which every messages service's entry shows; made
// at start right after the service class is registered.
class TMessagesManager {
 public:
  explicit TMessagesManager(std::unique_ptr<TApplicationViewFactory> view_factory);
  ~TMessagesManager();
  TMessagesManager(const TMessagesManager&) = delete;
  TMessagesManager& operator=(const TMessagesManager&) = delete;

  TApplicationViewFactory& ViewFactory() const { return *view_factory_; }

 private:
  std::unique_ptr<TApplicationViewFactory> view_factory_;
};

extern TMessagesManager* MessagesManager;

}  // namespace tav
