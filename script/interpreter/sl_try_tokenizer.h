#pragma once

#include <cstdint>

#include "script/interpreter/sl_block_tokenizer.h"

namespace tav {

// Runs a protected block. It lies on the execution stack right above its partner, an except or
// finally tokenizer; a script exception cuts the operand and dictionary stacks back to the
// depths they had when the block began.
class TSLTryTokenizer final : public TSLBlockTokenizer {
 public:
  TSLTryTokenizer(TSLArray* block, int32_t operand_depth, int32_t dictionary_depth)
      : TSLBlockTokenizer(block),
        operand_depth_(operand_depth),
        dictionary_depth_(dictionary_depth) {}

  int32_t OperandDepth() const { return operand_depth_; }
  int32_t DictionaryDepth() const { return dictionary_depth_; }

 private:
  int32_t operand_depth_;
  int32_t dictionary_depth_;
};

// Runs the handler block of a "tryexcept", only when an exception triggered it.
class TSLExceptTokenizer final : public TSLBlockTokenizer {
 public:
  explicit TSLExceptTokenizer(TSLArray* block) : TSLBlockTokenizer(block, TDeliversOwnTokens{}) {}

  void Trigger() { triggered_ = true; }
  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 private:
  bool triggered_ = false;
};

// Runs the final block of a "tryfinally"; after an exception it raises the same exception
// again once the block is done.
class TSLFinallyTokenizer final : public TSLBlockTokenizer {
 public:
  enum TFinallyState : uint8_t { fsNormal, fsExceptionPending, fsReraised };

  explicit TSLFinallyTokenizer(TSLArray* block)
      : TSLBlockTokenizer(block, TDeliversOwnTokens{}) {}

  // The exception that ended the protected block, and the source token where it arose.
  void SetPendingException(TSLObject* exception, TSLObject* error_token);
  TSLObject* GetNextToken(TSLContextImplementation& context) override;

 private:
  TFinallyState finally_state_ = fsNormal;
  TRef<TSLObject> pending_exception_;
  TRef<TSLObject> error_token_;
};

}  // namespace tav
