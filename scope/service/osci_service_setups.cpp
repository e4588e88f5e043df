// The setups of the oscilloscope service: made, copied, renamed and removed, each with an entry
// below the service's entry; every change ends in an update of the service's provider.
#include <typeinfo>

#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/services/update_bracket.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "scope/osci_manager.h"
#include "scope/recording/osci_client.h"
#include "scope/recording/unique_name.h"
#include "scope/service/osci_service.h"
#include "scope/settings/dictionary_fields.h"

namespace tav {

namespace {
// Builds oscilloscope setups from a stored recording or from another setup, and edits or drops
// existing ones by index. Both ways of building end in Adopt, which hangs a model item below the
// service's own item and moves the object into owned_, its owner. clients_ holds plain pointers,
// and indexes and name lookups refer to it. Adopting, removing, renaming and commenting each open
// a bracket on the provider and set a bit in change_flags_ while it is open.
constexpr int kSetupImage = 16;

std::vector<std::string> NamesOf(const std::vector<TOsciClient*>& clients) {
  std::vector<std::string> names;
  for (const TOsciClient* client : clients) names.push_back(client->Name);
  return names;
}

}  // namespace

// The setup stays in a local unique_ptr until Adopt, so an exception on the way, such as an
// unusable description, destroys it before it has a model item.
TOsciClient& TOsciService::CreateClient(const std::string& name,
                                        const TSLNamedCollection* recording, bool keep_settings) {
  auto client = std::make_unique<TOsciClient>(*this);
  client->StatusText = "Ready";
  client->Name = MakeUniqueName(name, NamesOf(clients_));
  const TSLNamedCollection* stored = nullptr;
  if (recording) {
    if (recording->Exists("Comment")) client->SetComment(recording->GetString("Comment"));
    client->Settings =
        std::make_unique<TGeneralSettings>(DictionaryField(*recording, "GeneralSettings"));
    client->DisplaySettings =
        std::make_unique<TDisplaySettings>(DictionaryField(*recording, "DisplaySettings"));
    stored = DictionaryField(*recording, "OsciDescription");
  }
  // Only without an online device does the recording's description replace the one the service
  // holds.
  if (stored && Device().DeviceType() != dtOnline) {
    // Loaded into a local and checked first, so that a faulty description leaves description_ as
    // it was.
    TOsciDescription description;
    description.LoadFromDictionary(*stored);
    if (const std::string fault = description.Fault(); !fault.empty()) {
      throw Exception(
          Format("%s.CreateClient: the recording's oscilloscope description is not "
                 "usable (%s)",
                 ClassNameOf(typeid(*this)), fault));
    }
    description_ = description;
  }
  client->Connect(*this, keep_settings);
  client->TakeTimeOffset();
  if (recording) client->LoadChanDataArray(*recording);
  client->HasData = true;
  return Adopt(std::move(client));
}

TOsciClient& TOsciService::DuplicateClient(const TOsciClient& source) {
  auto client = std::make_unique<TOsciClient>(*this);
  client->Name = MakeUniqueName(source.Name + "_copy", NamesOf(clients_));
  client->SetComment(source.Comment);
  client->Settings->Assign(*source.Settings);
  client->DeviceSettings->Assign(*source.DeviceSettings);
  client->DisplaySettings->Assign(*source.DisplaySettings);
  client->Connect(*this, false);
  client->TakeTimeOffset();
  client->StatusText = "Ready";
  if (source.HasData) {
    client->CopyChanData(source);
    client->HasData = true;
  }
  return Adopt(std::move(client));
}

// The entry of the setup and its ownership; the provider's update tells of the new setup.
TOsciClient& TOsciService::Adopt(std::unique_ptr<TOsciClient> client) {
  // Declared first and so destroyed last: by then the flag is set and the setup is in owned_.
  TUpdateBracket bracket(provider_);
  auto* item = new TModelItem(model_item_->Manager(), client.get());
  item->SetCaption(client->Name);
  item->SetImageIndex(kSetupImage);
  if (OsciManager) item->SetViewFactory(OsciManager->GraphViews());
  TModelManager& model = model_item_->Manager();
  model.BeginUpdate();
  model_item_->AddChild(*item);
  model.EndUpdate();
  // RemoveClient and RenameClient find the setup's entry through this pointer.
  client->ModelItem = item;
  change_flags_ |= ocAdded;
  owned_.push_back(std::move(client));
  // The reference stays valid when owned_ grows, because the vector moves the pointers and not the
  // setups.
  return *owned_.back();
}

// The order matters: the model item was made with a pointer to the setup, so it is released first,
// and the setup itself is destroyed last.
void TOsciService::RemoveClient(int32_t index) {
  TOsciClient& client = GetClient(index);
  TUpdateBracket bracket(provider_);
  if (TModelItem* item = client.ModelItem) {
    TModelManager& model = item->Manager();
    model.BeginUpdate();
    item->Release();
    model.EndUpdate();
  }
  if (client.IsConnected()) client.Disconnect();
  std::erase(clients_, &client);
  // Destroys the setup, so no use of client may follow; the comparison itself needs only its
  // address.
  std::erase_if(owned_, [&client](const auto& owned) { return owned.get() == &client; });
  change_flags_ |= ocRemoved;
}

void TOsciService::RenameClient(const std::string& name, int32_t index) {
  TOsciClient& client = GetClient(index);
  const int32_t holder = IndexOfClient(name);
  // A match at the same index passes, so a setup may be given the name it already has. The check
  // comes before the bracket, so a refused name starts no update.
  if (holder >= 0 && holder != index) {
    throw Exception(Format("%s.RenameClient: a setup named '%s' already exists",
                           ClassNameOf(typeid(*this)), name));
  }
  TUpdateBracket bracket(provider_);
  client.Name = name;
  if (client.ModelItem) {
    TModelManager& model = client.ModelItem->Manager();
    model.BeginUpdate();
    client.ModelItem->SetCaption(name);
    model.EndUpdate();
  }
  change_flags_ |= ocRenamed;
}

void TOsciService::SetClientComment(const std::string& comment, int32_t index) {
  TOsciClient& client = GetClient(index);
  TUpdateBracket bracket(provider_);
  client.SetComment(comment);
  // A changed comment is reported with the same flag as a changed name.
  change_flags_ |= ocRenamed;
}

// Gives the first match, or -1 for none; RenameClient relies on the negative value to tell a free
// name.
int32_t TOsciService::IndexOfClient(const std::string& name) const {
  for (size_t i = 0; i < clients_.size(); ++i) {
    if (SameText(clients_[i]->Name, name)) return static_cast<int32_t>(i);
  }
  return -1;
}

TOsciClient& TOsciService::GetClient(int32_t index) const {
  // The methods that take an index call this before they open their bracket, so a bad index throws
  // with nothing changed.
  if (index < 0 || index >= GetClientCount()) {
    throw Exception(
        Format("%s.GetClient: index %d out of bounds", ClassNameOf(typeid(*this)), index));
  }
  return *clients_[static_cast<size_t>(index)];
}

}  // namespace tav
