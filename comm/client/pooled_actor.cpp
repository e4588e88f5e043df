/*
 * Borrows an actor from VeskClient and returns it if idle.
 */
#include "comm/client/pooled_actor.h"

#include "comm/client/vesk_client.h"
#include "runtime/exception.h"

namespace tav {

TPooledActor::TPooledActor(const std::string& name) {
  if (!VeskClient) throw Exception("VeskClient: the Vesk client does not exist");
  actor_ = VeskClient->AllocActor();
  actor_->SetName(name);
}

TPooledActor::~TPooledActor() {
  // Unbound first, so that an actor back in the pool cannot call its former owner.
  actor_->OnDone = nullptr;
  if (!VeskClient || actor_->IsBusy()) return;
  VeskClient->ReleaseActor(std::move(actor_));
}

}  // namespace tav
