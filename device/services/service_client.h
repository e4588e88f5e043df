#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "device/services/service_item.h"

namespace tav {

class TDeviceService;
class TServiceClientPool;

// A user of a service (a tool window, another service): it connects to the service's provider,
// asks for its turn, is served alone until it releases the turn, and hears of the provider's
// updates. Freeing a client disconnects it.
//   client.OnRequest = [&](TServiceClient& c) { ReadNext(); if (Done()) c.Release(); };
//   client.Connect(provider);
//   client.Request();
class TServiceClient : public TServiceItem {
 public:
  using TClientEvent = std::function<void(TServiceClient& client)>;
  using TNotifyEvent = std::function<void(TDeviceService* service, TServiceClient& client)>;

  TServiceClient() = default;
  ~TServiceClient() override;

  // A connected client raises "<class>.Connect: client already connected".
  void Connect(TServiceProvider& provider);
  // Withdraws a pending request or ends the turn first (a client of a pool goes back to it);
  // nothing when not connected.
  void Disconnect();
  bool IsConnected() const { return Provider() != nullptr; }

  // Each of these raises "<class>.<operation>: client isn't connected" when not connected.
  // Queues the client for its turn.
  void Request();
  // While served: no turn for that long (KxInfinite: until Continue or Release).
  void Wait(int32_t milliseconds);
  void Continue();  // ends a Wait at once
  // Ends the turn or withdraws the queued request; a client of a pool goes back to it.
  void Release();
  // While served: the provider runs its update procedure after this turn.
  void UpdateRequest();

  TServiceClientPool* Pool() const { return pool_; }

  virtual void DoUpdate();  // OnUpdate
  // OnRequest. What it raises reaches the provider, which shows the message and ends the turn.
  virtual void DoRequest();

  TClientEvent OnUpdate;   // the provider's update procedure reached the client
  TClientEvent OnRequest;  // the client's turn: once per provider step while served
  TNotifyEvent OnNotify;   // the service reports something to the client being served
  // The provider let the client go (its service ends): the client is disconnected.
  TClientEvent OnProviderGone;

 private:
  friend class TServiceClientPool;
  // The provider, or "<class>.<operation>: client isn't connected".
  TServiceProvider& ConnectedProvider(const char* operation) const;

  TServiceClientPool* pool_ = nullptr;
};

}  // namespace tav
