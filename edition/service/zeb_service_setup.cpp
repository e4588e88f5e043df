// The drive's setup values that the edition's setup dialogs edit, mirrored from the parameters.
#include <exception>
#include <string>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "edition/service/zeb_service.h"
#include "runtime/show_message.h"
#include "runtime/tasks/kx_task.h"

namespace tav {

namespace {
// The setup values in the order they are read and written.
struct TSetupValue {
  int32_t upid;
  bool choice;  // a radio directory, else a raw value
  bool read_only;
  bool full_only;  // only the full controller variant has it
};
constexpr TSetupValue kSetupValues[] = {
    {8208, true, true, false},   {8353, false, false, false}, {8243, false, true, false},
    {8241, false, true, false},  {8256, true, false, false},  {8272, true, false, false},
    {8304, true, false, false},  {8358, false, false, false}, {8259, false, false, false},
    {8261, false, false, false}, {8260, false, false, false}, {8262, false, false, false},
    {8289, false, false, false}, {8290, false, false, false}, {8465, false, true, false},
    {8481, false, false, false}, {8513, true, false, false},  {8523, false, false, false},
    {8321, true, false, true},   {8336, true, false, true},   {8339, false, false, true},
};
}  // namespace

void TZebService::LoadSetup() {
  for (const TSetupValue& value : kSetupValues) {
    if (value.full_only && Reduced) continue;
    const TParameter* parameter =
        parameter_service_ ? parameter_service_->GetParameter(value.upid) : nullptr;
    if (parameter && parameter->IsValid()) {
      setup_[value.upid] = static_cast<int32_t>(parameter->GetRawValue());
    }
  }
}

void TZebService::SaveSetup(TServiceClient& client) {
  parameter_service_->PrepareModify(client);
  try {
    for (const TSetupValue& value : kSetupValues) {
      if (value.read_only || (value.full_only && Reduced)) continue;
      TParameter* parameter = parameter_service_->GetParameter(value.upid);
      const auto found = setup_.find(value.upid);
      if (!parameter || found == setup_.end()) continue;
      if (value.choice) {
        parameter->SetValueText(std::to_string(found->second), usSI, "");
      } else {
        parameter->SetRawValue(usSI, found->second);
      }
      parameter->Modify(client);
    }
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
  }
  client.Wait(KxInfinite);  // until the batch's end notifies the client
  parameter_service_->ExecuteModify(client);
  client.UpdateRequest();
}

int32_t TZebService::SetupValue(int32_t upid) const {
  const auto found = setup_.find(upid);
  return found == setup_.end() ? 0 : found->second;
}

void TZebService::SetSetupValue(int32_t upid, int32_t value) { setup_[upid] = value; }

}  // namespace tav
