#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tav {

class TApplicationViewFactory;
class TEntryItem;
class TEntryManager;
class TModelManager;
class TModelObject;

// The access mask of the whole program: access byte 0 of every new item, and the mask by which
// trees filter what they show.
constexpr uint8_t DefaultAccessMask = 0x7B;
// A level bit that lets an item match the access mask with the mask's bit 0x40 as well.
constexpr uint8_t LevelGuestAccess = 0x40;

// What changed of an item since the last refresh; cleared by it.
enum TModelChange : uint8_t {
  mcCaption = 1,  // caption or image
  mcChildren = 2,
  mcInserted = 4,
  mcRemoved = 8,
  mcShown = 16,
  mcHidden = 32,
};

// Members of an item's state set.
enum TModelState : uint8_t { msVisible = 0, msEditable = 1, msReleased = 3 };

// Answers a named information request ("DeviceName", "PortName" ...); leaves text empty when it
// does not know the name.
using TInfoEvent = std::function<void(const std::string& name, std::string& text)>;

// One thing of the model tree: the project root, a device, a service's entry. Its manager owns
// it from construction (new TModelItem(manager, data)) and frees it at the refresh after its
// Release. Changes that the tree views show run inside an update bracket of the manager, so that
// many of them end in one refresh.
class TModelItem {
 public:
  TModelItem(TModelManager& manager, TModelObject* data_object);
  TModelItem(const TModelItem&) = delete;
  TModelItem& operator=(const TModelItem&) = delete;

  // Takes the item out of its parent; the manager frees it at its next purge.
  virtual void Release();
  // The item's entry in a tree presentation; items of other kinds may make their own.
  virtual std::unique_ptr<TEntryItem> CreateEntry(TEntryManager& entry_manager);

  TModelManager& Manager() const { return manager_; }
  TModelObject* DataObject() const { return data_object_; }
  TModelItem* Parent() const { return parent_; }

  // Raises when the child has a parent or is released.
  void InsertChild(int index, TModelItem& child);
  int AddChild(TModelItem& child);  // the child's index
  // Takes the child out without releasing it. The child's data object and those of the items
  // below it may go right after, long before the refresh: the entry managers hear of it at once.
  void DeleteChild(int index);
  void RemoveChild(TModelItem& child);  // nothing when it is not a child
  TModelItem& GetChild(int index) const;
  int GetChildCount() const { return static_cast<int>(children_.size()); }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  int ImageIndex() const { return image_index_; }  // -1: none
  void SetImageIndex(int index);

  bool HasState(TModelState member) const { return (state_ >> member) & 1; }
  // Below its manager's root: neither it nor an item above it was taken out or released.
  bool InTree() const;
  void SetState(TModelState member, bool include);  // no change flag
  bool GetVisible() const { return HasState(msVisible); }
  // Outside an update bracket: the caller brackets it with the changes that go with it.
  void SetVisible(bool visible);
  void Hide() { SetVisible(false); }
  uint8_t ChangeFlags() const { return change_flags_; }

  // The answer of the item's OnGetInfo, else of its nearest ancestor that answers; empty when
  // none does.
  std::string GetInfo(const std::string& name) const;

  uint8_t LevelMask() const { return level_mask_; }
  void SetLevelMask(uint8_t value) { level_mask_ = value; }
  // Whether access byte byte_index and the byte of mask at that index (0 the lowest) share a
  // bit; false for an index outside 0 to 3.
  bool HasAccess(int byte_index, uint32_t mask) const;
  void SetAccess(int byte_index, uint8_t value);

  TApplicationViewFactory* ViewFactory() const { return view_factory_; }
  void SetViewFactory(TApplicationViewFactory* factory) { view_factory_ = factory; }

  // Takes over the data object, image, state, level and access byte 0, then the visibility and
  // the caption.
  void Assign(const TModelItem& source);
  // Assign, then copies of the source's subtree as new items of manager.
  void AssignTree(const TModelItem& source, TModelManager& manager);

  TInfoEvent OnGetInfo;

 protected:
  virtual ~TModelItem();  // by the manager only

 private:
  friend class TModelManager;
  void Change(uint8_t flags) { change_flags_ |= flags; }

  TModelManager& manager_;
  TModelObject* data_object_;
  std::string caption_;
  int image_index_ = -1;
  TModelItem* parent_ = nullptr;
  std::vector<TModelItem*> children_;
  uint8_t state_ = 1 << msVisible;
  uint8_t change_flags_ = 0;
  uint8_t access_[4] = {DefaultAccessMask, 0, 0, 0};
  uint8_t level_mask_ = 4;
  TApplicationViewFactory* view_factory_ = nullptr;
  bool listed_ = true;  // in the manager's list of items
};

}  // namespace tav
