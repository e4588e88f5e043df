#pragma once

#include <memory>
#include <vector>

namespace tav {

class TApplicationView;

// Makes the views of one kind of tool window and keeps the idle ones, so that showing another
// entry of the same kind reuses a window. Owns every view it made.
class TApplicationViewFactory {
 public:
  TApplicationViewFactory() = default;
  virtual ~TApplicationViewFactory();  // DestroyViews
  TApplicationViewFactory(const TApplicationViewFactory&) = delete;
  TApplicationViewFactory& operator=(const TApplicationViewFactory&) = delete;

  // The most recently pooled view, else a new one, which is told 4 (created).
  TApplicationView& GetView();
  void PutView(TApplicationView& view);  // into the pool; nothing when it is there
  int PooledCount() const { return static_cast<int>(pool_.size()); }

 protected:
  // The window of the kind and the view that shows it.
  virtual std::unique_ptr<TApplicationView> CreateView() = 0;
  // Tells each view 5 (destroyed) and frees it. A derived factory whose parts the views' handlers
  // use calls it in its own destructor.
  void DestroyViews();

 private:
  std::vector<std::unique_ptr<TApplicationView>> views_;
  std::vector<TApplicationView*> pool_;  // idle ones, the most recent last
};

}  // namespace tav
