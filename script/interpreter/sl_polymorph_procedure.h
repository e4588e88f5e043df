#pragma once

#include <array>
#include <cstdint>

#include "script/interpreter/sl_internal_procedure.h"

namespace tav {

// A built-in word whose work depends on the class of one operand: a table of cases, each for
// the class of the operand at a given depth, tried in order.
class TSLPolymorphProcedure : public TSLInternalProcedure {
 public:
  static constexpr int32_t kMaxEntries = 7;

  using THandler = void (*)(TSLContext& context);

  // Runs the first case whose class the operand belongs to; none raises "Procedure '%s'
  // doesn't work on object with class %s".
  void Execute(TSLContext& context) final;

 protected:
  // Fills the table with AddProcedure; the constructors of the derived classes call it.
  virtual void RegisterProcedures() = 0;
  // The case for operands of class T or derived from it, at depth (0 = top); a full table
  // raises.
  template <class T>
  void AddProcedure(int32_t depth, THandler handler) {
    static_assert(TSLKindsOf<T>::kTagged, "a case is chosen by the kind of its operand");
    AddCase(TEntry{TSLKindsOf<T>::kFirst, TSLKindsOf<T>::kLast, depth, handler});
  }

 private:
  struct TEntry {
    TSLKind first;  // the kinds of the class
    TSLKind last;
    int32_t depth;
    THandler handler;
  };

  static constexpr int8_t kNoCase = -1;

  void AddCase(const TEntry& entry);
  // The cases in order, each looking at its own depth. Out of line, so that the common word,
  // whose cases share one depth, runs a short path.
  [[gnu::noinline]] void ExecuteAtMixedDepths(TSLContext& context) const;
  // Out of line, so that choosing a case needs no room for the message.
  [[noreturn, gnu::noinline]] void RaiseNoCase(const TSLObject* operand) const;

  std::array<TEntry, kMaxEntries> entries_{};
  int32_t count_ = 0;
  // While every case looks at one depth, that depth (else -1) and the first case that fits each
  // kind: the word then looks at its operand once instead of once per case tried.
  int32_t one_depth_ = -1;
  std::array<int8_t, skKindCount> case_of_kind_ = MakeNoCases();

  static constexpr std::array<int8_t, skKindCount> MakeNoCases() {
    std::array<int8_t, skKindCount> cases{};
    cases.fill(kNoCase);
    return cases;
  }
};

}  // namespace tav
