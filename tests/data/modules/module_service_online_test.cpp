/*
 * Fills the memory of a simulated drive with info nodes and parameter values, starts an online
 * drive on it and checks what the start reads, shows and asks. The memory must be complete before
 * OpenDrive, since the start looks for the trees and then reads their parameters. The commands the
 * simulator recorded serve as evidence for order and repetition, and injected errors show when a
 * read is repeated, skipped or given up.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "comm/server/protocol_values.h"
#include "comm/server/vesk_result.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "script/composites/sl_array.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/sim/drive_trees.h"
#include "tests/support/hex_text.h"

namespace tav {
namespace {

// The info node of this kind carries the number that the module service publishes as
// "ProgramStartAddr".
constexpr uint16_t kProgramNode = 2;

// An online drive on the simulator, logged in as GUEST, whose info nodes name the trees and
// whose memory holds a value for every parameter of their description files.
class ModuleServiceOnlineTest : public test::ModuleServiceFixture {
 protected:
  // Successive trees lie 0x100 apart and are numbered from 1: three trees land at 0x1000, 0x1100
  // and 0x1200. Up to sixteen fit below 0x2000, where a test places its program node.
  void AddTrees(const std::vector<std::string>& trees) {
    for (const std::string& tree : trees) {
      Memory().AddInfoNode(address_, 0, sim::InfoNodeBytes(sim::kTreeFileNode, number_++, tree));
      address_ += 0x100;
    }
  }
  // Every parameter of the module file gets a value on the drive.
  void Provide(const std::string& module_file) {
    // Reads the same kind of description file that the start loads, so the values on the drive
    // match the parameters that will be asked for.
    const TRef<TSLStorageObject> module =
        CurrentStorageManager().GetObjectForReading(DataPath("program/Firmware/" + module_file));
    sim::ProvideParameters(Memory(), As<TSLDictionary>(module->GetData()));
  }
  sim::DriveMemory& Memory() { return line_.drive.Memory(); }
  // The drive's requests of the command code, in hexadecimal.
  std::vector<std::string> RequestsOf(uint8_t code) {
    std::vector<std::string> found;
    for (const std::string& request : line_.drive.Requests()) {
      // The cast matters where char is signed: 0x88 would then be negative and never equal the
      // code.
      if (static_cast<uint8_t>(request[0]) == code) found.push_back(test::Hex(request));
    }
    return found;
  }
  // Builds the read commands the start is expected to send. Each is 88, then 00 for a value
  // readable from ROM or else 01, then the UPID with its low byte first: 1234 is 04D2h and gives
  // "88 00 D2 04".
  std::vector<std::string> ReadsInTreeOrder(TDevice& device) {
    std::vector<std::string> reads;
    Parameters(device).IterateAll([&reads](TParameter& node, bool&) {
      if (node.DeviceUPID() >= TParameter::kNoDeviceValue) return;
      const uint16_t usage = node.AddrUsage();
      // A node readable from neither memory must not cause a request, so none is expected for it.
      if ((usage & (auROMReadable | auRAMReadable)) == 0) return;
      const char memory = (usage & auROMReadable) ? '\x00' : '\x01';
      reads.push_back(
          test::Hex(std::string("\x88", 1) + memory + Int64ToBytesLE(2, node.DeviceUPID())));
    });
    return reads;
  }

  // The start-up read given up: its batch is over, the service's turn free for the next client,
  // and the service says why it is not started.
  void ExpectGivenUp(TDevice& device, const std::string& reason) {
    TParameterService& service = Parameters(device);
    EXPECT_EQ(service.GetServiceStatus(), ssError);
    EXPECT_EQ(service.BatchState(), TParameterService::bsIdle);
    EXPECT_EQ(service.Provider().CurrentClient(), nullptr);
    EXPECT_EQ(service.NotServingReason(), reason);
  }

  uint32_t address_ = 0x1000;
  uint16_t number_ = 1;
};

TEST_F(ModuleServiceOnlineTest, TheLoginWindowFollowsTheStartAndEveryParameterIsReadOnce) {
  // The first tree is named twice. The repetition brings up a box, but it must add neither a
  // second module nor a second round of reads.
  AddTrees({"OsTr_T1_V1", "AppTr_T2_V1", "OsTr_T1_V1"});
  Memory().AddInfoNode(0x2000, 0, sim::InfoNodeBytes(kProgramNode, 9, "Program", 74565));
  Provide("OsTr_T1_V1.IN2");
  Provide("sub/apptr_t2_v1.in2");
  TDevice& device = OpenDrive("Drive");
  ASSERT_TRUE(DriveStarted());
  ASSERT_EQ(device.State(), dsStarted);
  EXPECT_EQ(info_lines_, (std::vector<std::string>{
                             "Search for parameter trees in the controller.",
                             "Parameter tree found: OsTr_T1_V1.IN2",
                             "Parameter tree found: AppTr_T2_V1.IN2",
                             "",
                             "Search disk for the requested in2 files: ",
                             "in2 file found: OsTr_T1_V1.IN2",
                             "in2 file found: AppTr_T2_V1.IN2",
                             " Read parameter values",
                             "Tree name: OsTr_T1_V1 .",
                             "Tree name: AppTr_T2_V1",
                         }));
  EXPECT_EQ(boxes_, (std::vector<std::string>{"OsTr_T1_V1 already exists in the module list"}));
  EXPECT_EQ(Modules(device).GetModuleCount(), 2);
  EXPECT_EQ(device.GetService("ModuleService").GetServiceVar("ProgramStartAddr"), "74565");
  const std::vector<std::string> reads = RequestsOf(0x88);
  // Comparing the whole lists covers the order, missing reads and doubled reads at once.
  EXPECT_EQ(reads, ReadsInTreeOrder(device));
  EXPECT_GT(reads.size(), 10u);
  EXPECT_EQ(Parameters(device).GetParameter(1234)->GetRawValue(), 5);
}

TEST_F(ModuleServiceOnlineTest, EverySixteenFurtherParametersAddAMark) {
  AddTrees({"Many_T1_V1"});
  Provide("many/Many_T1_V1.IN2");
  TDevice& device = OpenDrive("Drive");
  ASSERT_EQ(device.State(), dsStarted);
  ASSERT_FALSE(info_lines_.empty());
  // Forty parameters: the first shows the tree, thirty-nine follow.
  EXPECT_EQ(info_lines_.back(), "Tree name: Many_T1_V1 . .");
  EXPECT_EQ(RequestsOf(0x88).size(), 40u);
}

TEST_F(ModuleServiceOnlineTest, AnUnknownUPIDIsPassedOverOnIgnore) {
  AddTrees({"OsTr_T1_V1"});
  Provide("OsTr_T1_V1.IN2");
  // The drive answers one read of 1234 with this error. The box shows the same UPID in
  // hexadecimal, 04D2h.
  Memory().SetParameterErrors(1234, 0xC0, 1);
  box_answer_ = mrIgnore;
  TDevice& device = OpenDrive("Drive");
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(boxes_, (std::vector<std::string>{"UPID = 04D2h does not exist!"}));
  EXPECT_FALSE(Parameters(device).GetParameter(1234)->IsValid());
  // The neighbour is valid, so ignoring the box skips one parameter and the reading goes on.
  EXPECT_TRUE(Parameters(device).GetParameter(1235)->IsValid());
}

TEST_F(ModuleServiceOnlineTest, AnUnknownUPIDEndsTheStartOnAbort) {
  AddTrees({"OsTr_T1_V1"});
  Provide("OsTr_T1_V1.IN2");
  Memory().SetParameterErrors(1234, 0xC0, 1);
  box_answer_ = mrAbort;
  TDevice& device = OpenDrive("Drive");
  EXPECT_TRUE(DriveStarted());
  EXPECT_EQ(device.State(), dsError);
  // The refused read is the last one sent: after the abort, no further parameter is asked for.
  EXPECT_EQ(RequestsOf(0x88).back(), "88 00 D2 04");
  ExpectGivenUp(device, "UPID 1234 is not in the drive's tree");
}

TEST_F(ModuleServiceOnlineTest, AReadThatFailsOnceIsRepeated) {
  AddTrees({"OsTr_T1_V1"});
  Provide("OsTr_T1_V1.IN2");
  Memory().SetParameterErrors(1234, 0x05, 1);
  TDevice& device = OpenDrive("Drive");
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(Parameters(device).GetParameter(1234)->GetRawValue(), 5);
  std::vector<std::string> reads = RequestsOf(0x88);
  // One failed read and one that succeeded; this error is repeated without the user having to
  // decide.
  EXPECT_EQ(std::count(reads.begin(), reads.end(), "88 00 D2 04"), 2);
}

TEST_F(ModuleServiceOnlineTest, ThreeFailedReadsEndTheStart) {
  AddTrees({"OsTr_T1_V1"});
  Provide("OsTr_T1_V1.IN2");
  // Three errors use up exactly the attempts allowed. A fourth read would have succeeded, so the
  // test would notice one attempt too many.
  Memory().SetParameterErrors(1234, 0x05, 3);
  TDevice& device = OpenDrive("Drive");
  EXPECT_TRUE(DriveStarted());
  EXPECT_EQ(device.State(), dsError);
  std::vector<std::string> reads = RequestsOf(0x88);
  EXPECT_EQ(std::count(reads.begin(), reads.end(), "88 00 D2 04"), 3);
  EXPECT_EQ(reads.back(), "88 00 D2 04");
  ExpectGivenUp(device, "UPID 1234 is not read: " + GetDeviceErrorText(0x05));
}

}  // namespace
}  // namespace tav
