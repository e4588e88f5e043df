#pragma once

#include <functional>
#include <vector>

namespace tav {

class TParameter;
class TParameterService;

// Reads or writes the values of many nodes of one parameter service as one
// batch, in the service's turn, and calls done once every node is through.
class TParameterBatch {
 public:
  using TDone = std::function<void()>;

  virtual ~TParameterBatch() = default;
  virtual void Read(TParameterService& service, const std::vector<TParameter*>& nodes,
                    TDone done) = 0;
  // The nodes hold their pending values.
  virtual void Write(TParameterService& service, const std::vector<TParameter*>& nodes,
                     TDone done) = 0;
};

// The batch of a drive without connection: a read leaves the values as they
// are, a write makes the pending values current, as the drive had taken them.
class TOfflineParameterBatch : public TParameterBatch {
 public:
  void Read(TParameterService& service, const std::vector<TParameter*>& nodes, TDone done) override;
  void Write(TParameterService& service, const std::vector<TParameter*>& nodes,
             TDone done) override;
};

}  // namespace tav
