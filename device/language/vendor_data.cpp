/*
 * Answers questions about the vendor from a registry that Load fills. The getters look their
 * section up anew at each call and test for a key before reading it, so a missing one gives an
 * empty text, 0 or nullptr instead of an error.
 */
#include "device/language/vendor_data.h"

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TVendorData* VendorData = nullptr;

void TVendorData::Load(const std::string& name) {
  registry_.Load(name);
  // The results are dropped: these two calls are made for the error that a missing section raises,
  // so that it shows at loading and not later as empty texts.
  registry_.GetDirKey("CompanyInfos");
  registry_.GetDirKey("ProductInfos");
}

const TSLDictionary* TVendorData::Section(const std::string& name) const {
  const TSLDictionary& root = registry_.Root();
  const TSLObject* section = root.Exists(name) ? root.GetObjWithName(name) : nullptr;
  // An object of this name that is no dictionary counts as a missing section; the type test must
  // precede the cast.
  return Is<TSLDictionary>(section) ? static_cast<const TSLDictionary*>(section) : nullptr;
}

std::string TVendorData::Text(const TSLDictionary* section, const std::string& key) {
  return section && section->Exists(key) ? section->GetString(key) : "";
}

std::string TVendorData::GetCompanyInfo(const std::string& key) const {
  return Text(Section("CompanyInfos"), key);
}

std::string TVendorData::GetProductInfo(const std::string& key) const {
  return Text(Section("ProductInfos"), key);
}

int32_t TVendorData::GetContactCount() const {
  const TSLArray* contacts = GetContacts();
  return contacts ? contacts->GetCount() : 0;
}

const TSLArray* TVendorData::GetContact(int32_t index) const {
  const TSLArray* contacts = GetContacts();
  return contacts ? &As<TSLArray>(contacts->GetObjAtIndex(index)) : nullptr;
}

const TSLArray* TVendorData::GetContacts() const {
  const TSLDictionary* company = Section("CompanyInfos");
  if (!company || !company->Exists("Contacts")) return nullptr;
  return &As<TSLArray>(company->GetObjWithName("Contacts"));
}

int64_t TVendorData::GetCompanyID() const {
  const TSLDictionary* company = Section("CompanyInfos");
  return company && company->Exists("CompanyID") ? company->GetInteger("CompanyID") : 0;
}

std::string TVendorData::ProgramLabel() const {
  const std::string name = GetProductInfo("ProgramName");
  const std::string version = GetProductInfo("ProgramVersion");
  // An empty name is returned as it is, so a version never stands alone.
  return name.empty() || version.empty() ? name : name + " - " + version;
}

}  // namespace tav
