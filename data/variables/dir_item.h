#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/variables/var_item_class.h"
#include "device/model/model_object.h"
#include "device/properties/property_list.h"
#include "device/properties/property_object.h"

namespace tav {

class TModelItem;
class TParameter;
class TSLNamedCollection;

// A variable section: variables of one service grouped under an entry below the service's entry
// in the device tree. "User Defined" holds the user's own variables, module sections those of the
// drive's module definitions, and the user may add sections of his own. The section owns its
// variables. What changes the model works inside the service provider's update bracket and tells
// the service's listeners. GUI thread only.
class TDirItem : public TModelObject, public TPropertyObject {
 public:
  // Its model item is captioned, image 35, with the variable manager's section views; the
  // property list "Variable Section" shows the caption as "Name".
  TDirItem(TVariableService& service, TVarKind kind, uint8_t permission, const std::string& caption,
           const std::string& name);
  ~TDirItem() override;  // frees the variables and releases the model item
  TDirItem(const TDirItem&) = delete;
  TDirItem& operator=(const TDirItem&) = delete;

  // The non-empty texts of the record's "HelpTextDict" become information texts.
  void LoadHelpTexts(const TSLNamedCollection& record);

  int32_t GetVarCount() const { return static_cast<int32_t>(variables_.size()); }
  // An index outside raises "TDirItem.GetVarItem: index out of bounds".
  TVarItem& GetVarItem(int32_t index) const;
  // An index outside raises "TDirItem.GetVarName: VarIndex out of bounds".
  const std::string& GetVarName(int32_t index) const;
  // The first variable whose key is key, or nullptr.
  TVarItem* FindVarItem(const std::string& key) const;
  // The first variable whose DeviceUPID is upid, or nullptr.
  TVarItem* FindVarItemByUPID(int32_t upid) const;
  // The position of the variable, or -1.
  int32_t IndexOf(const TVarItem& item) const;

  // A variable of the class registered under type_name (an unknown name raises the variable
  // manager's error), with its name, key and VarType; appended when after is -1, else inserted
  // after that position.
  TVarItem& AddVarItem(const std::string& key, const std::string& name, TVarKind kind,
                       int32_t after, const std::string& type_name);
  // A variable of the kind that mirrors the parameter, appended: keyed by its DEVICE_UPID,
  // captioned "<caption>_(<DEVICE_UPID in four hexadecimal digits>h)", with its AddrUsage and its
  // Permission (without the write bits 0x2A unless AddrUsage has 0x100) and its information
  // texts. An integer parameter gives a variable of its type with its display mode, bounds,
  // default and unit (the device unit's scale, offset and name in the current unit system), a
  // text parameter one of its type and MaxSize, a bool parameter one of its type, a radio
  // directory a "UInt16" ("UInt32" for 32 bits) in "DEC"; any other parameter gives nullptr.
  TVarItem* AddParameterVariable(TParameter& parameter, TVarKind kind);
  // A variable of the source's type and kind, appended: not valid, with the source's key, name,
  // definition, information texts and UPID scaling.
  TVarItem& CopyVarItem(const TVarItem& source);
  // Every variable is marked deleted and leaves the list at once; they are freed at the next
  // update procedure, after the listeners were told.
  void DeleteAllVariables();
  // Marks every variable and the section deleted; the service frees the section at its next
  // update procedure.
  void Delete();
  // Frees the variables marked deleted, the last first.
  void RemoveDeleted();

  bool IsDeleted() const { return deleted_; }
  // Some variable is marked for the next batch.
  bool Pending() const { return pending_; }
  void SetPending(bool pending) { pending_ = pending; }

  TVariableService& Service() const { return service_; }
  TVarKind Kind() const { return kind_; }
  const std::string& Caption() const { return caption_; }
  const std::string& Name() const { return name_; }
  uint8_t Permission() const { return permission_; }
  int32_t Level() const { return level_; }
  void SetLevel(int32_t level) { level_ = level; }
  TModelItem& ModelItem() const { return *model_item_; }
  TPropertyList& Properties() { return properties_; }

 private:
  TVariableService& service_;
  TVarKind kind_;
  std::string caption_;
  uint8_t permission_;
  std::vector<std::unique_ptr<TVarItem>> variables_;
  std::vector<std::unique_ptr<TVarItem>> dropped_;  // by DeleteAllVariables, until freed
  std::string name_;
  int32_t level_ = 0;
  TModelItem* model_item_;  // owned by the model tree
  bool pending_ = false;
  bool deleted_ = false;
  TPropertyList properties_;
};

}  // namespace tav
