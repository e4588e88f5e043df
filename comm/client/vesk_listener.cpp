/*
 * Ties a listener to at most one connection at a time and hands telegrams on to OnMessage;
 * service_ is null while it is detached.
 */
#include "comm/client/vesk_listener.h"

#include "comm/client/vesk_connection.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"

namespace tav {

TVeskListener::~TVeskListener() {
  // An exception that left the destructor would end the program.
  try {
    Detach();
  } catch (const Exception& e) {
    DebugError(e.Message());
  }
}

void TVeskListener::Attach(TVeskConnection& service) {
  Detach();
  service.AddListener(*this);
  service_ = &service;
}

void TVeskListener::Detach() {
  if (!service_) return;
  TVeskConnection* service = service_;
  // Cleared first, so that a RemoveListener that throws is not tried again by the destructor.
  service_ = nullptr;
  service->RemoveListener(*this);
}

void TVeskListener::Notify(const std::string& telegram) const {
  if (OnMessage) OnMessage(telegram, user_value_);
}

}  // namespace tav
