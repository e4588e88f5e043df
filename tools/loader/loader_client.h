#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tav {

class TLoaderService;

// The client states.
enum TLoaderClientState : uint8_t {
  lcNotConnected = 0,
  lcIdle = 1,
  lcRequested = 2,  // a job is asked for
  lcCurrent = 3,    // the service serves the job
};

// The command a callback gives the loader service.
enum TLoaderCommand : uint8_t { lcNone = 0, lcData = 1, lcFinish = 2, lcAbort = 3 };

// A job of the loader service as its client sees it: the service calls the callback given to
// Execute again and again, and each call hands over exactly one command: a data record, Finish or
// Abort. A record's bytes stay the client's and must live until the next call. GUI thread only.
class TLoaderClient {
 public:
  using TCallback = std::function<void(TLoaderClient& client)>;

  TLoaderClient() = default;
  ~TLoaderClient();  // leaves the service's list; a job it is served ends as aborted
  TLoaderClient(const TLoaderClient&) = delete;
  TLoaderClient& operator=(const TLoaderClient&) = delete;

  void Connect(TLoaderService& service);
  void Execute(TCallback callback);

  // Inside the callback only.
  void SetPlugin(const std::string& name);
  void SetActionText(const std::string& text);
  void SetProgress(int32_t percent);
  void AddLogText(const std::string& text);
  void SetData(uint32_t address, void* data, bool last, uint32_t length);
  void Finish();
  void Abort();

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  bool AbortRequest() const { return abort_request_; }
  TLoaderClientState State() const { return state_; }
  bool Connected() const { return service_ != nullptr; }

  // The service went: the client is not connected any more.
  std::function<void(TLoaderClient& client)> OnDisconnect;

 private:
  friend class TLoaderService;

  void CheckCurrent(const char* operation) const;
  void SetCommand(TLoaderCommand command, const char* operation);

  TLoaderService* service_ = nullptr;
  std::string caption_;
  bool abort_request_ = false;
  TLoaderClientState state_ = lcNotConnected;
  TCallback callback_;
  bool in_callback_ = false;
  TLoaderCommand command_ = lcNone;
  uint32_t address_ = 0;
  void* data_ = nullptr;
  uint32_t length_ = 0;
  bool last_ = false;
  std::string plugin_name_;
};

}  // namespace tav
