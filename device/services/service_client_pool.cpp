/*
 * Keeps returned clients on a stack for reuse, while a separate owning list keeps their addresses
 * valid for the life of the pool.
 */
#include "device/services/service_client_pool.h"

#include "device/services/service_client.h"
#include "runtime/exception.h"

namespace tav {

TServiceClientPool ServiceClientPool;

TServiceClient& TServiceClientPool::GetServiceClient() {
  TServiceClient* client = nullptr;
  if (free_.empty()) {
    clients_.push_back(std::make_unique<TServiceClient>());
    client = clients_.back().get();
  } else {
    client = free_.back();
    free_.pop_back();
  }
  client->pool_ = this;
  return *client;
}

void TServiceClientPool::PutServiceClient(TServiceClient& client) {
  if (client.pool_ != this) {
    throw Exception("TServiceClientPool.PutServiceClient: client not from this pool");
  }
  // Cleared before disconnecting, so that a Release made by Disconnect cannot put the client on
  // the free list a second time.
  client.pool_ = nullptr;
  client.Disconnect();
  client.OnUpdate = nullptr;
  client.OnRequest = nullptr;
  client.OnNotify = nullptr;
  free_.push_back(&client);
}

}  // namespace tav
