#pragma once

namespace tav {

class TServiceProvider;

// What takes turns at a service provider: a client or a job.
class TServiceItem {
 public:
  TServiceItem() = default;
  virtual ~TServiceItem() = default;
  TServiceItem(const TServiceItem&) = delete;
  TServiceItem& operator=(const TServiceItem&) = delete;

  // The provider it was last queued at or, for a client, is connected to.
  TServiceProvider* Provider() const { return provider_; }
  // Queued or served, and not yet done.
  bool Pending() const { return pending_; }

 private:
  friend class TServiceClient;
  friend class TServiceJob;
  friend class TServiceProvider;

  TServiceProvider* provider_ = nullptr;
  bool pending_ = false;
};

}  // namespace tav
