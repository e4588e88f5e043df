#pragma once

#include <memory>

#include "device/views/application_view_factory.h"

namespace tav {

// Owns the view factory of the curve list, which every drive's curve service gives its tree
// entry. Made once at start. GUI thread only.
class TObjCntManager {
 public:
  TObjCntManager();
  ~TObjCntManager();
  TObjCntManager(const TObjCntManager&) = delete;
  TObjCntManager& operator=(const TObjCntManager&) = delete;

  TApplicationViewFactory& CurveListViews() const { return *curve_list_views_; }

 private:
  std::unique_ptr<TApplicationViewFactory> curve_list_views_;
};

// The program's object counter manager, nullptr until the start-up creates it.
extern TObjCntManager* ObjCntManager;

}  // namespace tav
