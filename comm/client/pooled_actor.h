#pragma once

#include <memory>
#include <string>

#include "comm/client/vesk_actor.h"

namespace tav {

// An actor that an owner takes from VeskClient for its whole life: named at creation, its OnDone
// bound by the owner, given back to the pool when the owner goes.
class TPooledActor {
 public:
  // Raises when VeskClient does not exist.
  explicit TPooledActor(const std::string& name);
  // A busy actor cannot go back to the pool: it is freed, and its late reply finds no queue.
  ~TPooledActor();
  TPooledActor(const TPooledActor&) = delete;
  TPooledActor& operator=(const TPooledActor&) = delete;

  TVeskActor& operator*() const { return *actor_; }
  TVeskActor* operator->() const { return actor_.get(); }

 private:
  std::unique_ptr<TVeskActor> actor_;
};

}  // namespace tav
