#pragma once

#include "script/native/context_stack_interface.h"

namespace tav {

// The interface of a context's dictionary stack: it takes dictionaries only ("Invalid class
// typecast" for anything else), and moves the versions of the names of every dictionary that
// goes onto or leaves it, so that names looked up earlier are looked up again.
class TDictionaryStackInterface final : public TContextStackInterface {
 public:
  using TContextStackInterface::TContextStackInterface;

  void Put(int32_t depth, TSLObject* object) override;
  void Clear() override;
  void AddBottom(TSLObject* object) override;
  void Insert(int32_t depth, TSLObject* object) override;
  void Delete(int32_t depth) override;
  void Push(TSLObject* object) override;
  TRef<TSLObject> Pop(bool return_it) override;

 private:
  // Moves the versions of the names of the dictionary at depth, when there is one.
  void Leaving(int32_t depth) const;
};

}  // namespace tav
