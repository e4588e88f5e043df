#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tav {

// Room for one more element in items, which are full and may hold at most maximum elements;
// false when they hold that many already. They grow as a vector would, but never past maximum:
// while they have room, adding needs no check of its own.
template <class T>
bool GrowWithin(std::vector<T>& items, size_t maximum) {
  const size_t count = items.size();
  if (count >= maximum) return false;
  items.reserve(std::min(std::max<size_t>(2 * count, 1), maximum));
  return true;
}

}  // namespace tav
