#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

class TBitStack;
class TVisibilityController;

// A named Boolean that decides whether parameters are shown: a plain flag that Boolean
// parameters set, or a computed flag whose Value an equation over other flags gives.
//
// An equation is postfix: a token of two or more characters pushes the Value of the flag of
// that name, "!" negates the top, "#" and "&" join the two top bits by OR and AND.
class TVisibilityFlag {
 public:
  static constexpr uint8_t kUnplaced = 255;
  static constexpr size_t kMaxReferences = 240;  // the codes from 240 on are the operators

  explicit TVisibilityFlag(TVisibilityController& controller) : controller_(controller) {}
  TVisibilityFlag(const TVisibilityFlag&) = delete;
  TVisibilityFlag& operator=(const TVisibilityFlag&) = delete;

  // Translates the tokens into the equation. A name without flag raises the controller's
  // not-found error, a one-character token other than the operators "undefined command token:
  // <token>", a 241st name "TVisibilityFlag.SetEquation: more than 240 flags in equation"; the
  // equation is then unchanged.
  void SetEquation(const std::vector<std::string>& tokens);
  // One attempt to place the flag at level (0 starts anew): it is placed once every flag it
  // names lies below level. True when it is placed.
  bool CalcLevel(uint8_t level);
  // Evaluates the equation on stack into Value; without an equation Value stays. A bad equation
  // raises the stack's errors or "TVisibilityFlag.Calculate: error in equation".
  void Calculate(TBitStack& stack);

  const std::vector<TVisibilityFlag*>& References() const { return references_; }
  uint8_t Level() const { return level_; }

  uint8_t Value = 0;          // 0 or 1
  uint8_t PreviousValue = 0;  // Value at the last TVisibilityController::StoreValues

 private:
  enum : uint8_t { kNot = kMaxReferences, kOr, kAnd };

  TVisibilityController& controller_;
  std::vector<TVisibilityFlag*> references_;  // each named flag once, in order of appearance
  std::vector<uint8_t> equation_;             // per token: the index of a reference or an operator
  uint8_t level_ = kUnplaced;
};

}  // namespace tav
