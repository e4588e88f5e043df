/*
 * Gives the client side of a loader job: it links the client to a service, files the job's
 * callback there and notes the one command a callback leaves behind. The command and its record
 * stay in the client's fields, and the service reads them once the callback has returned. Display
 * calls go straight to the service's dialog instead.
 */
#include "tools/loader/loader_client.h"

#include "runtime/exception.h"
#include "tools/loader/loader_service.h"

namespace tav {

namespace {
const char kClassName[] = "TLoaderClient";

Exception ClientError(const char* operation, const char* text) {
  return Exception(std::string(kClassName) + "." + operation + ": " + text);
}
}  // namespace

TLoaderClient::~TLoaderClient() {
  if (service_) service_->Disconnect(*this);
}

void TLoaderClient::Connect(TLoaderService& service) {
  if (service_) throw ClientError("Connect", "already connected");
  service.Connect(*this);
}

void TLoaderClient::Execute(TCallback callback) {
  if (!service_) throw ClientError("Execute", "not connected to loader service");
  service_->RequestJob(*this, std::move(callback));
}

void TLoaderClient::SetPlugin(const std::string& name) {
  CheckCurrent("SetPlugin");
  plugin_name_ = name;
  service_->SetCurrentPlugin(name);
}

void TLoaderClient::SetActionText(const std::string& text) {
  CheckCurrent("SetActionText");
  service_->Dialog().SetActionText(text);
}

void TLoaderClient::SetProgress(int32_t percent) {
  CheckCurrent("SetProgress");
  service_->Dialog().SetProgress(percent);
}

void TLoaderClient::AddLogText(const std::string& text) {
  CheckCurrent("AddLogText");
  service_->Dialog().AddLogLine(text);
}

// The null check comes before SetCommand, so a refused record leaves no command behind; null with
// length 0 passes.
void TLoaderClient::SetData(uint32_t address, void* data, bool last, uint32_t length) {
  if (!data && length > 0) throw ClientError("SetData", "no data");
  SetCommand(lcData, "SetData");
  address_ = address;
  data_ = data;
  last_ = last;
  length_ = length;
}

void TLoaderClient::Finish() { SetCommand(lcFinish, "Finish"); }

void TLoaderClient::Abort() { SetCommand(lcAbort, "Abort"); }

void TLoaderClient::CheckCurrent(const char* operation) const {
  if (state_ != lcCurrent || !service_) throw ClientError(operation, "not current client");
}

// The first command stands until the service resets it before its next call, so SetData followed
// by Finish in one callback raises.
void TLoaderClient::SetCommand(TLoaderCommand command, const char* operation) {
  if (!in_callback_) throw ClientError(operation, "command is only allowed in callback method");
  if (command_ != lcNone) throw ClientError(operation, "only one command allowed in callback method");
  command_ = command;
}

}  // namespace tav
