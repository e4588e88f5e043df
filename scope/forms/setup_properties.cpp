/*
 * Copies one setup's name and comment into the shared dialog and, when that closes with OK, writes
 * both back through the service, with a generated name in place of a blank one.
 */
#include "scope/forms/setup_properties.h"

#include <string>
#include <vector>

#include "device/services/update_bracket.h"
#include "runtime/msg_dlg_types.h"
#include "scope/forms/set_name_dlg.h"
#include "scope/recording/osci_client.h"
#include "scope/recording/unique_name.h"
#include "scope/service/osci_service.h"

namespace tav {

namespace {

// The typed name, or for a blank one a name that no other setup has.
std::string TakenName(const TOsciService& service, int32_t index, const std::string& typed) {
  // Just spaces count as blank; a name with other characters is kept as typed, leading spaces
  // included.
  if (typed.find_first_not_of(' ') != std::string::npos) return typed;
  std::vector<std::string> others;
  for (int32_t i = 0; i < service.GetClientCount(); ++i) {
    // The setup's own present name is left out, so it does not stand in the way of a candidate.
    if (i != index) others.push_back(service.GetClient(i).Name);
  }
  return MakeUniqueName("", others);
}

}  // namespace

void EditSetupProperties(TOsciService& service, int32_t index) {
  if (!SetNameDlg) return;
  const TOsciClient& setup = service.GetClient(index);
  SetNameDlg->NameEdt->SetText(setup.Name);
  SetNameDlg->SetComment(setup.Comment);
  if (SetNameDlg->ShowModal() != mrOk) return;
  // The bracket lives to the end of the function, so it also closes when the rename raises.
  TUpdateBracket bracket(service.Provider());
  service.SetClientComment(SetNameDlg->Comment(), index);
  service.RenameClient(TakenName(service, index, SetNameDlg->NameEdt->Text()), index);
}

}  // namespace tav
