#pragma once

#include <string>
#include <vector>

namespace tav {

// One text of a key in one language.
struct TLanguageItem {
  std::string Language;
  std::string Text;
};

// A key of the language table with its texts, in the order of the table's languages.
class TLanguageObj {
 public:
  explicit TLanguageObj(std::string key) : key_(std::move(key)) {}

  const std::string& Key() const { return key_; }
  void AddItem(TLanguageItem item) { items_.push_back(std::move(item)); }
  int Count() const { return static_cast<int>(items_.size()); }
  const TLanguageItem& Item(int index) const { return items_.at(index); }
  // The text in the language, named without regard to case; nullptr when the key has none.
  const std::string* Find(const std::string& language) const;

 private:
  std::string key_;
  std::vector<TLanguageItem> items_;
};

}  // namespace tav
