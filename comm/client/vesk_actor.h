#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tav {

class TVeskClient;
class TVeskConnection;

// The unit in which services and tools send device commands: any number of records, one per
// command, each made by a command pattern, sent in one request and decoded when the reply comes.
class TVeskActor {
 public:
  enum TState : uint8_t {
    vaEmpty = 0,
    vaRecordsPut = 1,
    vaSent = 2,
    vaReplyProcessed = 3,
  };
  using TDoneEvent = std::function<void(TVeskActor& actor)>;

  explicit TVeskActor(TVeskClient& client) : client_(client) {}
  virtual ~TVeskActor() = default;
  TVeskActor(const TVeskActor&) = delete;
  TVeskActor& operator=(const TVeskActor&) = delete;

  virtual TVeskConnection* GetVeskService() const = 0;
  virtual void Clear() = 0;
  virtual void Execute() = 0;
  virtual void Reset() = 0;
  virtual void Next() = 0;
  virtual uint8_t GetResult() const = 0;
  virtual int32_t GetTag() const = 0;
  virtual uint8_t GetCommandCode() const = 0;
  virtual bool IsBusy() const = 0;
  virtual int32_t GetIndex() const = 0;
  virtual int32_t GetCount() const = 0;
  // Records are copied byte for byte; size is the record's size in bytes.
  virtual void PutData(int32_t size, const void* record) = 0;
  virtual void GetData(int32_t size, void* record) const = 0;
  virtual void SetData(int32_t size, const void* record) = 0;

  uint8_t State() const { return state_; }
  const std::string& Name() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  TVeskClient& Client() const { return client_; }

  // Called with the actor when a reply has been processed.
  TDoneEvent OnDone;

 protected:
  void SetState(uint8_t state) { state_ = state; }

 private:
  uint8_t state_ = vaEmpty;
  std::string name_;
  TVeskClient& client_;
};

}  // namespace tav
