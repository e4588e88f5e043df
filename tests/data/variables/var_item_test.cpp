/*
 * Checks what variables of different types have in common: addresses, keys, definitions, data
 * size, transfer marks and change notices. User-defined variables are identified by name, address
 * and bit, device variables by UPID, and the tests set the two kinds against each other.
 * Definitions are read out of one variable and loaded into another to show what travels with them.
 * The last tests follow a request or a change from the variable up to its section and service.
 */
#include "data/variables/var_item.h"

#include <gtest/gtest.h>

#include "comm/server/protocol_values.h"
#include "data/display/display_modes.h"
#include "data/variables/dir_item.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/variables/variable_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

class VarItemTest : public test::VariableFixture {};

TEST_F(VarItemTest, AddressTextsGiveAddressAndBit) {
  // Addresses are hexadecimal, with the upper 16 bits before an optional colon and the bit number,
  // also hexadecimal, after a point: F is bit 15, and 10 is 16 and out of range. 201000 and
  // 0020:1000 are the same address. This type's address text leaves the bit out.
  const struct {
    const char* text;
    const char* result;  // the address text read back, or the message
    uint32_t address;
    uint8_t bit;
  } kCases[] = {
      {"1000", "1000", 0x1000, 0},
      {"0020:1000", "0020:1000", 0x201000, 0},
      {"201000", "0020:1000", 0x201000, 0},
      {"ab", "00AB", 0xAB, 0},
      {"1000.F", "1000", 0x1000, 15},
      {"0020:1000.3", "0020:1000", 0x201000, 3},
      {"1000.10", "Bit number 16 out of range (0 to 15)", 0, 0},
      {"12G", "'$12G' is not a valid integer value", 0, 0},
      {"", "'$' is not a valid integer value", 0, 0},
      {"FFFFFFFF", "FFFF:FFFF", 0xFFFFFFFF, 0},
      {"100000000", "'$100000000' is not a valid integer value", 0, 0},
  };
  for (const auto& c : kCases) {
    // A new variable has address 0 and bit 0, so the zeros in the error cases show that a failed
    // text sets neither, not even the valid 1000 in 1000.10.
    TVarItem& item = AddUser("UInt16");
    const std::string message = test::MessageOf([&] { item.SetAddressText(c.text); });
    EXPECT_EQ(message == "(no error)" ? item.GetAddressText() : message, c.result) << c.text;
    EXPECT_EQ(item.Address(), c.address) << c.text;
    EXPECT_EQ(item.Bit(), c.bit) << c.text;
  }
}

TEST_F(VarItemTest, KeysNameUserDefinedVariablesByNameAddressAndBit) {
  TVarItem& user = AddUser("UInt16", "/Caption 'Speed' /Address '1000'");
  // The key holds the address in decimal, 1000h = 4096 and 201000h = 2101248, so it changes
  // whenever the address, bit or name does.
  EXPECT_EQ(user.GetKey(), "Speed_4096_0");
  user.SetAddressText("0020:1000.2");
  EXPECT_EQ(user.GetKey(), "Speed_2101248_2");
  TVarItem& device = AddDevice("SInt16", "/Caption 'Speed' /UPID 1234");
  // The UPID alone is the key here; the caption shared with the variable above plays no part.
  EXPECT_EQ(device.GetKey(), "1234");
}

TEST_F(VarItemTest, UserDefinedDefinitionsTravelWithTheirScaling) {
  TVarItem& item = AddUser("SInt32",
                           "/Caption 'Torque' /Address '0020:1000' /Scale 0.5 /Offset 2.0 "
                           "/UnitStr 'Nm' /DisplayMode 'SCALED' /Permission 7 /AddrUsage 3 "
                           "/AdditionalFunction 'UpidScale:1234'");
  // Both answers come from AdditionalFunction: UpidScale sets the flag and the number behind the
  // colon is the UPID.
  EXPECT_TRUE(item.UPIDScale());
  EXPECT_EQ(item.UPIDScaleUPID(), 1234);
  const TRef<TSLDictionary> definition = item.GetDefinition();
  EXPECT_EQ(definition->GetString("Caption"), "Torque");
  EXPECT_EQ(definition->GetString("Name"), "");
  EXPECT_EQ(definition->GetString("Address"), "0020:1000");
  // A user-defined variable carries -1 in place of a UPID.
  EXPECT_EQ(definition->GetInteger("UPID"), -1);
  EXPECT_EQ(definition->GetReal("Scale"), 0.5);
  EXPECT_EQ(definition->GetReal("Offset"), 2.0);
  EXPECT_EQ(definition->GetString("UnitStr"), "Nm");
  EXPECT_EQ(definition->GetString("DisplayMode"), "SCALED");
  EXPECT_EQ(definition->GetInteger("Permission"), 7);
  EXPECT_EQ(definition->GetInteger("AddrUsage"), 3);
  // Data is written even though no value was set, as four zero bytes for this type. Loading it is
  // what makes the copy below valid.
  EXPECT_EQ(definition->GetString("Data"), std::string(4, '\0'));

  TVarItem& copy = UserDefined().AddVarItem("", "", vkUserDefined, -1, "SInt32");
  copy.LoadDefinition(*definition);
  EXPECT_EQ(copy.Name(), "Torque");
  EXPECT_EQ(copy.Address(), 0x201000u);
  EXPECT_EQ(copy.GetScale(), 0.5);
  EXPECT_EQ(copy.GetOffset(), 2.0);
  EXPECT_EQ(copy.GetUnitText(), "Nm");
  EXPECT_EQ(copy.Permission(), 7);
  EXPECT_TRUE(copy.IsValid());  // its definition held Data
}

TEST_F(VarItemTest, DeviceDefinitionsTravelUnderTheDeviceUPID) {
  TVarItem& item = AddDevice(
      "UInt32",
      "/Caption 'Speed' /UPID 1234 /DEVICE_UPID 4660 /UUID 1 /MinValue 0 /MaxValue 4294967295 "
      "/DefValue 7");
  EXPECT_EQ(item.UPID(), 1234);
  EXPECT_EQ(item.DeviceUPID(), 4660);
  // 4294967295 is 2^32 - 1, beyond a signed 32-bit integer, so the limits need a wider type.
  EXPECT_EQ(item.MaxValue(), 4294967295);
  const TRef<TSLDictionary> definition = item.GetDefinition();
  // The definition puts DEVICE_UPID under the key UPID, so the variable's own 1234 is not in that
  // entry. Without a DEVICE_UPID, as for 77 below, one number serves as both.
  EXPECT_EQ(definition->GetInteger("UPID"), 4660);
  EXPECT_EQ(definition->GetInteger("UUID"), 1);
  EXPECT_EQ(definition->GetInteger("MaxValue"), 4294967295);
  EXPECT_EQ(definition->GetInteger("DefValue"), 7);
  EXPECT_EQ(definition->GetString("Address"), "");

  TVarItem& plain = AddDevice("UInt8", "/UPID 77");
  EXPECT_EQ(plain.DeviceUPID(), 77);
  EXPECT_EQ(plain.UUID(), -1);
}

TEST_F(VarItemTest, DefinitionsOutsideTheFieldsRaise) {
  // Each number lies one step outside its field: 256 for 8 unsigned bits, 4294967296 for 32
  // unsigned bits and 2147483648 for 32 signed bits. UUID is signed because -1 stands for no unit.
  // A missing or wrongly typed UPID raises the error of the dictionary or the cast.
  const struct {
    const char* fields;
    const char* message;
  } kCases[] = {
      {"/UPID 1 /Permission 256", "TUInt8VarItem.LoadDefinition: Permission 256 out of range"},
      {"/UPID 1 /AddrUsage -1", "TUInt8VarItem.LoadDefinition: AddrUsage -1 out of range"},
      {"/UPID 4294967296", "TUInt8VarItem.LoadDefinition: UPID 4294967296 out of range"},
      {"/UPID 1 /UUID 2147483648", "TUInt8VarItem.LoadDefinition: UUID 2147483648 out of range"},
      {"/Caption 'x'", "TSLDictionary error: no object named UPID"},
      {"/UPID 'x'", "Invalid class typecast"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(test::MessageOf([&] {
                // Adding, decoding and loading all run inside the lambda, so an error from any of
                // these steps becomes the compared message.
                TVarItem& item = DriveSection().AddVarItem("", "", vkDevice, -1, "UInt8");
                item.LoadDefinition(
                    As<TSLDictionary>(storage_.Decode("[D " + std::string(c.fields) + "]").Get()));
              }),
              c.message)
        << c.fields;
  }
}

TEST_F(VarItemTest, DeviceVariablesShowTheirUPIDInTheUPIDDisplayMode) {
  TVarItem& item = AddDevice("UInt16", "/Caption 'Speed' /UPID 77 /DEVICE_UPID 1234");
  const TPropertyList& list = item.Properties();
  ASSERT_EQ(list.GetPropertyCount(), 2);
  EXPECT_EQ(list.GetProperty(1).Name(), "UPID");
  EXPECT_TRUE(list.GetProperty(1).IsReadOnly());
  // The value shown is DEVICE_UPID, 1234 = 04d2h, and not the variable's own 77.
  EXPECT_EQ(list.GetProperty(1).GetValue(item), "04d2h");
  DisplayModes.UPIDDispMode = "DEC";
  // The mode is looked up when the value is read, so the list fetched before the change already
  // follows it.
  EXPECT_EQ(list.GetProperty(1).GetValue(item), "1234");
  EXPECT_EQ(AddUser("UInt16").Properties().GetProperty(1).Name(), "Address (HEX)");
}

TEST_F(VarItemTest, DataKeepsItsSize) {
  TVarItem& item = AddUser("UInt16");
  // Too few bytes raise and leave the variable without a value; the three bytes below are cut to
  // the first two.
  EXPECT_EQ(test::MessageOf([&] { item.SetData("\x01"); }),
            "TUInt16VarItem.SetData: 1 bytes, 2 needed");
  EXPECT_FALSE(item.IsValid());
  item.SetData(HexTextToBytes("01 02 03"));
  EXPECT_EQ(item.GetData(), HexTextToBytes("01 02"));
  EXPECT_TRUE(item.IsValid());
}

TEST_F(VarItemTest, MarksGoToTheSectionAndTheService) {
  TVarItem& item = AddUser("UInt16");
  // Adding a variable does not mark its section, so the marks checked below come from the two
  // requests.
  EXPECT_FALSE(UserDefined().Pending());
  item.RequestRead();
  item.RequestWrite();
  EXPECT_TRUE(item.TestState(vsReadRequested));
  EXPECT_TRUE(item.TestState(vsWriteRequested));
  EXPECT_TRUE(UserDefined().Pending());
  EXPECT_TRUE(Service().TransferPending());
}

TEST_F(VarItemTest, ChangesAreToldAtTheNextUpdateProcedure) {
  TVarItem& item = AddUser("UInt16");
  // Adding the variable is itself a change. Running here, before there is a listener, keeps that
  // notice out of told.
  RunReady();
  std::vector<uint8_t> told;
  Service().AddListener([&told](TDeviceService& service) {
    // Listeners receive the base class, and HasChange belongs to the variable service, hence the
    // cast.
    auto& variables = dynamic_cast<TVariableService&>(service);
    uint8_t changes = 0;
    for (const TVariableChange change : {vcRenamed, vcAdded, vcDeleted, vcSections}) {
      // Each kind of change has its own bit, so one number records everything reported in a single
      // call.
      if (variables.HasChange(change)) changes |= static_cast<uint8_t>(1u << change);
    }
    told.push_back(changes);
  });
  item.SetName("Speed");
  RunReady();
  item.Delete();
  RunReady();
  // The listener ran once for each RunReady: 1 is 1 << vcRenamed and 4 is 1 << vcDeleted.
  EXPECT_EQ(told, (std::vector<uint8_t>{1, 4}));
  EXPECT_EQ(UserDefined().GetVarCount(), 0);
}

}  // namespace
}  // namespace tav
