#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tav {

class TServiceClient;

// Clients for one request each (TServiceProvider::RequestPooled): a client taken from the pool
// goes back by its own Release and is reused. The pool owns every client it made.
class TServiceClientPool {
 public:
  TServiceClientPool() = default;
  TServiceClientPool(const TServiceClientPool&) = delete;
  TServiceClientPool& operator=(const TServiceClientPool&) = delete;

  // The most recently returned free client, else a new one; it remembers the pool.
  TServiceClient& GetServiceClient();
  // Disconnects the client, clears its handlers and keeps it for reuse. A client from elsewhere
  // raises "<class>.PutServiceClient: client not from this pool".
  void PutServiceClient(TServiceClient& client);
  int32_t FreeCount() const { return static_cast<int32_t>(free_.size()); }

 private:
  std::vector<std::unique_ptr<TServiceClient>> clients_;
  std::vector<TServiceClient*> free_;  // the most recently returned last
};

// The program's pool.
extern TServiceClientPool ServiceClientPool;

}  // namespace tav
