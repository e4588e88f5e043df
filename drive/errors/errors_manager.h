#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Owns the view factory of the error window, which every error service's entry shows; made
// at start right after the service class is registered.
class TErrorsManager {
 public:
  explicit TErrorsManager(std::unique_ptr<TApplicationViewFactory> view_factory);
  ~TErrorsManager();
  TErrorsManager(const TErrorsManager&) = delete;
  TErrorsManager& operator=(const TErrorsManager&) = delete;

  TApplicationViewFactory& ViewFactory() const { return *view_factory_; }

 private:
  std::unique_ptr<TApplicationViewFactory> view_factory_;
};

extern TErrorsManager* ErrorsManager;

}  // namespace tav
