#pragma once

#include <cstdint>

namespace tav {

class TSLComposite;

// The operations that walk into the elements of composites.
enum TSLWalk : uint8_t { swCopy = 1, swEqual = 2, swForEach = 4 };

// Marks a composite while one operation walks its elements. Meeting the composite again inside
// that walk (it contains itself) raises instead of recursing for ever, and so does a walk
// nested deeper than kMaxDepth composites.
class TSLWalkGuard {
 public:
  static constexpr int kMaxDepth = 10000;

  TSLWalkGuard(const TSLComposite& composite, TSLWalk walk);
  ~TSLWalkGuard();
  // Whether the walk is now inside the composite.
  static bool Walking(const TSLComposite& composite, TSLWalk walk);
  TSLWalkGuard(const TSLWalkGuard&) = delete;
  TSLWalkGuard& operator=(const TSLWalkGuard&) = delete;

 private:
  const TSLComposite& composite_;
  TSLWalk walk_;
};

}  // namespace tav
