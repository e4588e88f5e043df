#pragma once

#include <string>

namespace tav {

class TSLCollection;
class TSLObject;
class TTreeView;

// Shows a script collection as a tree: one node per element, depth first, under the node of the
// collection that holds it. A collection met inside itself shows without children.
class TOutliner {
 public:
  static constexpr size_t kMaxText = 255;

  void Fill(TTreeView& view, TSLCollection& collection) const;

  // "name: " or "index: ", the value where it has a text, and "[class]" ("[TSLRecord: type]"),
  // cut to 252 characters and "..." when longer than kMaxText.
  static std::string NodeText(const std::string& name, int index, const TSLObject* value);
};

}  // namespace tav
