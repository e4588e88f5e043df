/*
 * Holds a flag's equation as byte codes over a list of referenced flags. SetEquation translates
 * tokens by looking names up in the controller, CalcLevel places the flag above those it
 * references, and Calculate runs the codes on a stack lent by the caller. Calculate reads the
 * referenced Values as they stand, so those flags must be evaluated first.
 */
#include "data/visibility/visibility_flag.h"

#include <algorithm>
#include <utility>

#include "data/visibility/bit_stack.h"
#include "data/visibility/visibility_controller.h"
#include "runtime/exception.h"

namespace tav {

// Works on local lists and moves them in last, so a raise keeps the old equation. The tokens Aa Bb
// & Aa # give the references Aa, Bb and the codes 0, 1, 242, 0, 241.
void TVisibilityFlag::SetEquation(const std::vector<std::string>& tokens) {
  std::vector<TVisibilityFlag*> references;
  std::vector<uint8_t> equation;
  for (const std::string& token : tokens) {
    if (token.size() != 1) {
      TVisibilityFlag* flag = &controller_.GetFlag(token);
      auto found = std::find(references.begin(), references.end(), flag);
      if (found == references.end()) {
        // A further reference would get index 240, the code of kNot.
        if (references.size() == kMaxReferences) {
          throw Exception("TVisibilityFlag.SetEquation: more than 240 flags in equation");
        }
        found = references.insert(found, flag);
      }
      equation.push_back(static_cast<uint8_t>(found - references.begin()));
    } else if (token == "!") {
      equation.push_back(kNot);
    } else if (token == "#") {
      equation.push_back(kOr);
    } else if (token == "&") {
      equation.push_back(kAnd);
    } else {
      throw Exception("undefined command token: " + token);
    }
  }
  references_ = std::move(references);
  equation_ = std::move(equation);
}

// An unplaced reference, at 255, blocks every level, and one placed in this same pass blocks too,
// so the order of calls within a pass does not matter.
bool TVisibilityFlag::CalcLevel(uint8_t level) {
  if (level == 0) level_ = kUnplaced;
  if (level_ == kUnplaced &&
      std::none_of(references_.begin(), references_.end(),
                   [level](const TVisibilityFlag* flag) { return flag->level_ >= level; })) {
    level_ = level;
  }
  return level_ != kUnplaced;
}

void TVisibilityFlag::Calculate(TBitStack& stack) {
  stack.Clear();
  for (const uint8_t code : equation_) {
    switch (code) {
      case kNot:
        stack.Push(static_cast<uint8_t>(stack.Pop() ^ 1));
        break;
      case kOr:
      case kAnd: {
        const uint8_t right = stack.Pop();
        const uint8_t left = stack.Pop();
        stack.Push(static_cast<uint8_t>(code == kOr ? left | right : left & right));
        break;
      }
      default:
        stack.Push(references_[code]->Value);
    }
  }
  if (stack.Count() > 1) throw Exception("TVisibilityFlag.Calculate: error in equation");
  // Every code ends in a push, so an empty stack here means an empty equation.
  if (stack.Count() == 1) Value = stack.Pop();
}

}  // namespace tav
