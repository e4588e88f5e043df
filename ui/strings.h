#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tav {

enum TStringsChange { scReset, scAdded, scChanged, scDeleted };

// The lines of a memo or the items of a list, each with an object pointer the list does not
// own. The owning control follows every change through OnChange.
class TStrings {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int index) const { return items_.at(index).text; }
  void SetString(int index, const std::string& text);
  void* Objects(int index) const { return items_.at(index).object; }
  void SetObject(int index, void* object) { items_.at(index).object = object; }

  int Add(const std::string& text) { return AddObject(text, nullptr); }
  int AddObject(const std::string& text, void* object);
  void Insert(int index, const std::string& text);
  void Delete(int index);
  void Clear();
  void Assign(const std::vector<std::string>& lines);
  int IndexOf(const std::string& text) const;  // in any case; -1 when absent
  int IndexOfObject(const void* object) const;

  // The lines, each ended by CR LF; setting it splits at CR LF, CR or LF.
  std::string Text() const;
  void SetText(const std::string& text);
  // Writes Text to the file (through a temporary file renamed into place).
  void SaveToFile(const std::string& file_name) const;

  // Many changes as one: OnChange hears scReset at the outermost EndUpdate.
  void BeginUpdate() { ++update_count_; }
  void EndUpdate();

  std::function<void(TStringsChange change, int index)> OnChange;

 private:
  struct TItem {
    std::string text;
    void* object;
  };
  void Notify(TStringsChange change, int index);

  std::vector<TItem> items_;
  int update_count_ = 0;
  bool changed_while_updating_ = false;
};

// Where the item at item_index stands after a change: -1 once it is gone.
int FollowItemIndex(int item_index, TStringsChange change, int index);

}  // namespace tav
