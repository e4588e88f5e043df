/*
 * Hands out idle views before making new ones; a view stays owned here while in use, and the pool
 * only points to it.
 */
#include "device/views/application_view_factory.h"

#include <algorithm>

#include "device/views/application_view.h"

namespace tav {

TApplicationViewFactory::~TApplicationViewFactory() { DestroyViews(); }

void TApplicationViewFactory::DestroyViews() {
  // The pool's pointers go before their views, and every view is told before the first is freed.
  pool_.clear();
  for (const auto& view : views_) view->Notify(vnDestroyed);
  views_.clear();
}

TApplicationView& TApplicationViewFactory::GetView() {
  if (!pool_.empty()) {
    TApplicationView& view = *pool_.back();
    pool_.pop_back();
    return view;
  }
  views_.push_back(CreateView());
  TApplicationView& view = *views_.back();
  view.Notify(vnCreated);
  return view;
}

void TApplicationViewFactory::PutView(TApplicationView& view) {
  if (std::find(pool_.begin(), pool_.end(), &view) == pool_.end()) pool_.push_back(&view);
}

}  // namespace tav
