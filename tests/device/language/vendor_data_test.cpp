/*
 * Checks that TVendorData reads company and product texts from sections of its registry and gives
 * empty results for whatever is absent. One test fills the registry step by step and looks again
 * after each step.
 */
#include "device/language/vendor_data.h"

#include <gtest/gtest.h>

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_string.h"

namespace tav {
namespace {

// Returns the same dictionary that the registry now holds, so entries set through the reference
// later are seen by the vendor data.
TRef<TSLDictionary> Section(TVendorData& vendor, const std::string& name) {
  auto section = MakeRef<TSLDictionary>();
  vendor.Registry().Root().AddObject(name, section.Get());
  return section;
}

TEST(VendorDataTest, GivesTheTextsAndEmptyForMissingKeys) {
  TVendorData vendor;
  EXPECT_EQ(vendor.GetProductInfo("ProgramName"), "");  // nothing loaded
  EXPECT_EQ(vendor.GetContactCount(), 0);
  // An index without a contact gives null, so callers have to check the count or the pointer
  // first.
  EXPECT_EQ(vendor.GetContact(0), nullptr);
  const TRef<TSLDictionary> company = Section(vendor, "CompanyInfos");
  const TRef<TSLDictionary> product = Section(vendor, "ProductInfos");
  company->SetString("HomePage", "www.tavrio.example");
  company->SetInteger("CompanyID", 7);
  auto contacts = MakeRef<TSLArray>();
  // Contacts are nested arrays: the outer one lists the contacts, each inner one the fields of a
  // contact, here with "Support" at index 0.
  auto contact = MakeRef<TSLArray>();
  contact->Add(MakeRef<TSLString>("Support").Get());
  contacts->Add(contact.Get());
  company->AddObject("Contacts", contacts.Get());
  EXPECT_EQ(vendor.GetCompanyInfo("HomePage"), "www.tavrio.example");
  EXPECT_EQ(vendor.GetCompanyInfo("CompanyPrefix"), "");
  EXPECT_EQ(vendor.GetCompanyID(), 7);
  ASSERT_EQ(vendor.GetContactCount(), 1);
  EXPECT_EQ(vendor.GetContact(0)->GetString(0), "Support");
  // The label is put together on each call: empty without a name, the name alone without a
  // version, and joined by " - " once both are there.
  EXPECT_EQ(vendor.ProgramLabel(), "");
  product->SetString("ProgramName", "Revuzaviz");
  EXPECT_EQ(vendor.ProgramLabel(), "Revuzaviz");
  product->SetString("ProgramVersion", "1.0");
  EXPECT_EQ(vendor.ProgramLabel(), "Revuzaviz - 1.0");
}

}  // namespace
}  // namespace tav
