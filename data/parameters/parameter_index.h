#pragma once

#include <map>
#include <string>

namespace tav {

class TParameter;

// Nodes of a parameter tree by a text key: the decimal text of a UPID or DEVICE_UPID, or
// "_ROOT", in the order of the texts, so "1000" comes before "2"; each key once. Such keys order
// alike with and without regard to letter case. Entering and taking out a node take logarithmic
// time, so that trees of tens of thousands of nodes load and go in time proportional to their
// size.
class TParameterIndex {
 private:
  using TMap = std::map<std::string, TParameter*>;

 public:
  using const_iterator = TMap::const_iterator;

  // A key there already raises "String list does not allow duplicates".
  void Add(const std::string& key, TParameter& node);
  // The node of key, or nullptr.
  TParameter* Find(const std::string& key) const;
  // Takes out key when it names node.
  void Remove(const std::string& key, const TParameter& node);
  void Clear() { nodes_.clear(); }

  const_iterator begin() const { return nodes_.begin(); }
  const_iterator end() const { return nodes_.end(); }
  // The first entry behind key, whether key is there or not.
  const_iterator After(const std::string& key) const { return nodes_.upper_bound(key); }

 private:
  TMap nodes_;
};

}  // namespace tav
