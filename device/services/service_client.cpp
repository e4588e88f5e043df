/*
 * Checks that a client is connected and passes its calls to the provider, which keeps the queue
 * and the turns. The pending mark set by a request decides whether disconnecting must release
 * first, and releasing is also what sends a pooled client back.
 */
#include "device/services/service_client.h"

#include <typeinfo>

#include "device/services/service_client_pool.h"
#include "device/services/service_provider.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"

namespace tav {

TServiceClient::~TServiceClient() { Disconnect(); }

void TServiceClient::Connect(TServiceProvider& provider) {
  if (IsConnected()) {
    throw Exception(ClassNameOf(typeid(*this)) + ".Connect: client already connected");
  }
  provider.ClientConnect(*this);
}

void TServiceClient::Disconnect() {
  if (!IsConnected()) return;
  if (Pending()) Release();  // a pooled client is disconnected by its pool
  // Releasing a pooled client has already disconnected it through the pool, so the provider is
  // read again and may be null here.
  if (TServiceProvider* provider = Provider()) provider->ClientDisconnect(*this);
}

void TServiceClient::Request() {
  TServiceProvider& provider = ConnectedProvider("Request");
  provider.ClientRequest(*this);
  pending_ = true;
}

void TServiceClient::Wait(int32_t milliseconds) {
  ConnectedProvider("Wait").ClientWait(*this, milliseconds);
}

void TServiceClient::Continue() { ConnectedProvider("Continue").ClientContinue(*this); }

void TServiceClient::Release() {
  TServiceProvider& provider = ConnectedProvider("Release");
  // Cleared first, because the pool disconnects the client below and a mark still set would make
  // that release it again.
  pending_ = false;
  provider.ClientRelease(*this);
  if (pool_) pool_->PutServiceClient(*this);
}

void TServiceClient::UpdateRequest() {
  ConnectedProvider("UpdateRequest").ClientUpdateRequest(*this);
}

void TServiceClient::DoUpdate() {
  if (OnUpdate) OnUpdate(*this);
}

void TServiceClient::DoRequest() {
  if (OnRequest) OnRequest(*this);
}

TServiceProvider& TServiceClient::ConnectedProvider(const char* operation) const {
  if (!IsConnected()) {
    throw Exception(ClassNameOf(typeid(*this)) + "." + operation + ": client isn't connected");
  }
  return *Provider();
}

}  // namespace tav
