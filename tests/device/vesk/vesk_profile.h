#pragma once

#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"

namespace tav::test {

// Adds to the settings the profile of an online device whose one service is "VeskService",
// with its service profile "Vesk".
inline void AddVeskProfile(TProgramRegistry& settings, const std::string& profile_name) {
  auto entry = MakeRef<TSLDictionary>();
  entry->SetString("Name", "VeskService");
  entry->SetString("Profile", "Vesk");
  auto services = MakeRef<TSLArray>();
  services->Add(entry.Get());
  auto profile = MakeRef<TSLDictionary>();
  profile->SetString("DeviceType", "Online");
  profile->AddObject("Services", services.Get());
  auto profiles = MakeRef<TSLDictionary>();
  profiles->AddObject(profile_name, profile.Get());
  auto devices = MakeRef<TSLDictionary>();
  devices->AddObject("Profiles", profiles.Get());
  settings.Root().AddObject("Devices", devices.Get());
  auto vesk = MakeRef<TSLDictionary>();
  vesk->SetString("Name", "VeskService");
  settings.Root().AddObject("Vesk", vesk.Get());
}

}  // namespace tav::test
