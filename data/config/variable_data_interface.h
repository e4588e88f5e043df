#pragma once

#include <cstdint>
#include <string>

#include "device/config/data_interface.h"

namespace tav {

class TDirItem;
class TServiceClient;
class TVariableService;

// The data interface "Variables": one configuration-file item per user-defined variable section
// that holds variables, its "Items" the definitions of the section's variables in order. An
// import replaces the variables of the section of the item's name, or makes a user's section of
// that name (Permission 3), in the variable service's turn.
class TVariableDataInterface : public TDataInterface {
 public:
  // Image 100.
  explicit TVariableDataInterface(TVariableService& service);
  ~TVariableDataInterface() override;

  int32_t GetTypeCount() const override { return 1; }
  // "Variables"; any other index raises "index out of bounds".
  std::string GetTypeName(int32_t index) const override;
  int32_t GetItemCount() const override;
  // Export: the definitions, each with "Name" the variable's name; import: first waits for the
  // service's turn, then builds the section in one update bracket. A definition that cannot be
  // loaded ends the import of the item with its error; the variables made before stay, and the
  // turn and the bracket end.
  void Execute(TExecuteControl& control) override;
  // "Type" "Variables", "Version" 1, "Name" the section's caption, "Path" "Variables"; an index
  // without section raises "index out of bounds".
  void GetItem(int32_t index, TDataItem& item) const override;

 private:
  // The user-defined sections with variables, in order.
  TDirItem* ItemSection(int32_t index) const;
  void Export(TExecuteControl& control) const;
  void Import(TExecuteControl& control);
  void TurnCame(TServiceClient& client);

  TVariableService& service_;
  TExecuteControl* waiting_ = nullptr;  // an import waits for the service's turn
  TServiceClient* turn_ = nullptr;      // the pooled client holding the turn
};

}  // namespace tav
