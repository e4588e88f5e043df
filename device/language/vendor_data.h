#pragma once

#include <cstdint>
#include <string>

#include "script/storage/program_registry.h"

namespace tav {

class TSLArray;

// The vendor's texts ("VendorInfo.stx"): the section "CompanyInfos" with "HomePage", "Contacts"
// (an array of contacts, each an array of text lines), "CompanyID" and "CompanyPrefix", and the
// section "ProductInfos" with "ProgramName", "ProgramVersion" and "CopyrightText". Any key may
// be missing; both sections must be there. GUI thread only.
class TVendorData {
 public:
  // Reads the storage object name; a missing section raises the registry's "GetDirKey" error.
  void Load(const std::string& name);

  // The text of the key, empty when it is missing.
  std::string GetCompanyInfo(const std::string& key) const;
  std::string GetProductInfo(const std::string& key) const;
  int32_t GetContactCount() const;  // 0 without "Contacts"
  // The contact's lines; nullptr without "Contacts"; an index outside raises the array's error.
  const TSLArray* GetContact(int32_t index) const;
  int64_t GetCompanyID() const;  // 0 when missing
  // "ProgramName - ProgramVersion", or the name alone without a version; empty without a name.
  std::string ProgramLabel() const;

  TProgramRegistry& Registry() { return registry_; }

 private:
  const TSLDictionary* Section(const std::string& name) const;  // nullptr when missing
  const TSLArray* GetContacts() const;
  static std::string Text(const TSLDictionary* section, const std::string& key);

  TProgramRegistry registry_;
};

// The program's vendor data, nullptr until the start-up creates it.
extern TVendorData* VendorData;

}  // namespace tav
