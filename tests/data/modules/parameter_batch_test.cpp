/*
 * Runs read, write and save batches at the parameter service and checks what reaches the drive and
 * what state the nodes are left in. A batch is prepared, filled with nodes, then either executed
 * after the client has begun to wait, or discarded. The tests tell two endings apart: with a
 * notice when the batch was carried out, or with the bare return of the turn when it was
 * cancelled, given up or had nothing to transfer. Online tests compare the exact commands sent
 * since the drive started.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "comm/server/vesk_result.h"
#include "data/parameters/parameter.h"
#include "device/status/status_service.h"
#include "runtime/tasks/kx_task.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/support/hex_text.h"

namespace tav {
namespace {

// Batches of a client at the parameter service of a started drive, offline from
// tests/data/config/offline.tvk or online on the simulator with the module "Many_T1_V1".
class ParameterBatchTest : public test::ModuleServiceFixture {
 protected:
  TDevice& Offline(const std::string& profile = "DriveOffline") {
    TDevice& device = OpenDrive(profile, DataPath("config/offline.tvk"));
    // An ASSERT can't be used in a function that returns a value, so a failed start is recorded
    // here and the test runs on.
    EXPECT_EQ(device.State(), dsStarted);
    return device;
  }
  TDevice& Online(uint16_t status_word = 0x8000) {
    // The status word is in place before the start, so the first poll already finds it. The tests
    // pass 0xC000 for a running drive.
    SetWords(status_word);
    // An info node of 140 bytes, zero except for byte 4 and the tree name at byte 74. The name has
    // exactly the ten characters it replaces, so the length stays at 140.
    line_.drive.Memory().AddInfoNode(0x1000, 0, std::string(140, '\0')
                                                    .replace(4, 1, "\x05")
                                                    .replace(74, 10, "Many_T1_V1"));
    for (uint16_t upid = 7001; upid <= 7040; ++upid) {
      // The length is given because the second byte is zero and would otherwise end the text. Each
      // of the forty parameters thus holds 5 in two bytes, low byte first.
      line_.drive.Memory().SetParameter(upid, std::string("\x05\x00", 2));
    }
    TDevice& device = OpenDrive("Drive");
    EXPECT_EQ(device.State(), dsStarted);
    // The start has read all the parameters by now; those requests must not count as the test's
    // own.
    requests_seen_ = line_.drive.Requests().size();
    return device;
  }
  TParameter& Node(TDevice& device, int32_t upid) {
    return *Parameters(device).GetParameter(upid);
  }
  // The drive's requests since the last call, in hexadecimal, leaving out its status polls.
  std::vector<std::string> NewRequests() {
    const std::vector<std::string> requests = line_.drive.Requests();
    std::vector<std::string> taken;
    for (size_t i = requests_seen_; i < requests.size(); ++i) {
      if (requests[i][0] != '\x03') taken.push_back(test::Hex(requests[i]));
    }
    // The mark also moves past the polls that were left out, so the next call doesn't look at them
    // again.
    requests_seen_ = requests.size();
    return taken;
  }
  // A write batch of the nodes, each given the value.
  TBatchEnd Write(TDevice& device, const std::vector<int32_t>& upids, int64_t value) {
    TParameterService& service = Parameters(device);
    return RunBatch(device, [&](TServiceClient& client) {
      service.PrepareModify(client);
      for (int32_t upid : upids) {
        // The value is set before the node is queued, and all of it happens within the client's
        // turn.
        Node(device, upid).SetRawValue(usSI, value);
        Node(device, upid).Modify(client);
      }
      // The client waits without a limit, so a batch that hangs can't end by the client's own
      // time-out.
      client.Wait(KxInfinite);
      service.ExecuteModify(client);
    });
  }

  size_t requests_seen_ = 0;
};

// Two separate checks: the stranger never asked for the turn, while the client of the batch has
// the turn but executes without having prepared.
TEST_F(ParameterBatchTest, AClientWithoutTheTurnOrInAnotherStateIsRefused) {
  TDevice& device = Offline();
  TParameterService& service = Parameters(device);
  TServiceClient stranger;
  try {
    service.PrepareUpdate(stranger);
    // Reached only if the call raised nothing.
    ADD_FAILURE();
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(), "TParameterService.PrepareUpdate: caller isn't the current client");
  }
  std::string refused;
  RunBatch(device, [&](TServiceClient& client) {
    try {
      service.ExecuteUpdate(client);
    } catch (const std::exception& error) {
      refused = error.what();
    }
    // No batch was started, so no notice would come. Giving up the turn is what lets RunBatch
    // finish.
    client.Release();
  });
  EXPECT_EQ(refused, "TParameterService.ExecuteUpdate: not allowed in current state");
  EXPECT_EQ(service.BatchState(), TParameterService::bsIdle);
}

TEST_F(ParameterBatchTest, AnOfflineReadGivesTheDefaultsAndNotifies) {
  TDevice& device = Offline();
  TParameterService& service = Parameters(device);
  TParameter& speed = Node(device, 1234);
  // A value other than the default is applied first, so that the 1000 found at the end must come
  // from the read.
  speed.SetRawValue(usSI, 2000);
  speed.ApplyValue();
  const TBatchEnd end = RunBatch(device, [&](TServiceClient& client) {
    service.PrepareUpdate(client);
    // An update passes over a valid node, so the value has to be invalidated before it can be
    // queued.
    speed.Invalidate(client);
    speed.Update(client);
    speed.Update(client);  // queued once
    client.Wait(KxInfinite);
    service.ExecuteUpdate(client);
  });
  EXPECT_TRUE(end.notified);
  EXPECT_EQ(speed.GetRawValue(), 1000);
  EXPECT_FALSE(speed.TestFlag(pfReadPending));
  EXPECT_FALSE(speed.TestFlag(pfChanged));  // counted by the batch, then cleared
  EXPECT_EQ(service.BatchState(), TParameterService::bsIdle);
}

// Discarding takes back both the node's pending flag and the prepared state. The second
// PrepareModify and Modify would otherwise meet a batch still open or a node still marked.
TEST_F(ParameterBatchTest, ADiscardedNodeCanBeQueuedAgain) {
  TDevice& device = Offline();
  TParameterService& service = Parameters(device);
  TParameter& speed = Node(device, 1234);
  RunBatch(device, [&](TServiceClient& client) {
    service.PrepareModify(client);
    speed.Modify(client);
    service.DiscardModify(client);
    EXPECT_FALSE(speed.TestFlag(pfWritePending));
    service.PrepareModify(client);
    speed.Modify(client);
    EXPECT_TRUE(speed.TestFlag(pfWritePending));
    service.DiscardModify(client);
    client.Release();
  });
  EXPECT_EQ(service.BatchState(), TParameterService::bsIdle);
}

// Offline there is nothing to wait for: the turn comes back without a notice, and the service is
// idle again.
TEST_F(ParameterBatchTest, ASaveEndsAtOnce) {
  TDevice& device = Offline();
  TParameterService& service = Parameters(device);
  const TBatchEnd end = RunBatch(device, [&](TServiceClient& client) {
    service.PrepareSave(client);
    client.Wait(KxInfinite);
    service.ExecuteSave(client);
  });
  EXPECT_TRUE(end.ended);
  EXPECT_FALSE(end.notified);
  EXPECT_EQ(service.BatchState(), TParameterService::bsIdle);
}

// The start gives the default 1000; the write then ends with a notice and leaves 1500 in the node.
TEST_F(ParameterBatchTest, AnArchiveDeviceRunsItsBatchesWithoutADrive) {
  TDevice& device = Offline("DriveArchive");
  EXPECT_EQ(Node(device, 1234).GetRawValue(), 1000);
  const TBatchEnd end = Write(device, {1234}, 1500);
  EXPECT_TRUE(end.notified);
  EXPECT_EQ(Node(device, 1234).GetRawValue(), 1500);
}

// The start itself is the batch here. UPID 8001 raises and stays invalid, the node after it still
// gets its default, and the error is logged once.
TEST_F(ParameterBatchTest, ANodeThatRaisesIsLoggedAndTheBatchGoesOn) {
  wizard_trees_ = {"CurveC_T1_V1"};
  TDevice& device = OpenDrive("DriveOffline", TModuleService::kCreateOffline);
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_FALSE(Node(device, 8001).IsValid());
  EXPECT_EQ(Node(device, 8002).GetRawValue(), 25);
  const std::vector<std::string> errors =
      LinesOf("[0002] ***ERROR: TParameterService: parameter UPID 8001: ");
  EXPECT_EQ(errors.size(), 1u);
}

// Of the two nodes, 7038 comes first and sends nothing, which must neither stop the batch nor
// leave its write pending.
TEST_F(ParameterBatchTest, NodesThatSendNothingArePassedOver) {
  TDevice& device = Online();
  const TBatchEnd end = Write(device, {7038, 7001}, 9);
  EXPECT_TRUE(end.notified);
  // 7001 is 1B59h, sent low byte first as 59 1B, and the value 9 follows as 09 00.
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{"89 02 59 1B 09 00"}));
  EXPECT_EQ(Node(device, 7001).GetRawValue(), 9);
  EXPECT_FALSE(Node(device, 7038).TestFlag(pfWritePending));
}

TEST_F(ParameterBatchTest, AReadQueuesANodeOnce) {
  TDevice& device = Online();
  TParameterService& service = Parameters(device);
  TParameter& first = Node(device, 7001);
  const TBatchEnd end = RunBatch(device, [&](TServiceClient& client) {
    service.PrepareUpdate(client);
    // The start has already read this node; without invalidating it, neither update would queue
    // anything.
    first.Invalidate(client);
    first.Update(client);
    first.Update(client);
    Node(device, 7002).Update(client);  // valid: not queued
    client.Wait(KxInfinite);
    service.ExecuteUpdate(client);
  });
  EXPECT_TRUE(end.notified);
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{"88 00 59 1B"}));
}

TEST_F(ParameterBatchTest, ARunningDriveIsStoppedOnYesBeforeNodesThatAreNotLive) {
  TDevice& device = Online(0xC000);
  // The service can only know that the drive runs once a poll has brought the status word.
  ASSERT_TRUE(Polls(device, 1));
  // Called for its effect alone: what was sent up to here is dropped from the comparison below.
  NewRequests();
  box_answer_ = mrYes;
  const TBatchEnd end = Write(device, {7001, 7002}, 7);
  EXPECT_TRUE(end.notified);
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_.back(),
            "The firmware of the controller is running. Stop it before the parameters are "
            "written?");
  // The stop command goes out before the first write. Two nodes need it, but there is one question
  // and one stop for the whole batch.
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{"21", "89 02 59 1B 07 00", "89 02 5A 1B 07 00"}));
}

// Neither the stop nor a write is sent. The client still gets its turn back, without a notice, and
// the nodes don't stay marked as pending.
TEST_F(ParameterBatchTest, CancelWritesNothingToARunningDrive) {
  TDevice& device = Online(0xC000);
  ASSERT_TRUE(Polls(device, 1));
  NewRequests();
  box_answer_ = mrCancel;
  const TBatchEnd end = Write(device, {7001, 7002}, 7);
  EXPECT_TRUE(end.ended);
  EXPECT_FALSE(end.notified);
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(NewRequests(), std::vector<std::string>{});
  EXPECT_FALSE(Node(device, 7001).TestFlag(pfWritePending));
}

// The same running drive as above, but these two nodes may change while it runs, so there is
// neither a box nor a stop command.
TEST_F(ParameterBatchTest, LiveNodesAreWrittenToARunningDriveWithoutAsking) {
  TDevice& device = Online(0xC000);
  ASSERT_TRUE(Polls(device, 1));
  NewRequests();
  const TBatchEnd end = Write(device, {7039, 7040}, 3);
  EXPECT_TRUE(end.notified);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(NewRequests(), (std::vector<std::string>{"89 02 7F 1B 03 00", "89 02 80 1B 03 00"}));
}

// Once the connection is lost nothing is read or written: every node asked for fails, also one
// whose value the service held, which it holds no longer: a read that failed leaves no value.
TEST_F(ParameterBatchTest, ABatchAfterALostConnectionIsGivenUpAndFailsEveryNodeAskedFor) {
  TDevice& device = Online();
  device.ChangeToConnectionLost();
  TParameterService& service = Parameters(device);
  const TBatchEnd read = RunBatch(device, [&](TServiceClient& client) {
    service.PrepareUpdate(client);
    // Not invalidated first: with the connection in place a valid node would be passed over, but
    // here it has to be reported as failed.
    Node(device, 7001).Update(client);
    Node(device, 7002).Update(client);
    client.Wait(KxInfinite);
    service.ExecuteUpdate(client);
  });
  EXPECT_TRUE(read.ended);
  EXPECT_FALSE(read.notified);
  // Nodes that failed for the same reason are gathered into one sentence.
  EXPECT_EQ(TransferFailureText(service.Failures(), "read"),
            "UPIDs 7001, 7002 are not read: the connection to the drive is lost");
  EXPECT_FALSE(Node(device, 7001).IsValid());
  EXPECT_FALSE(Node(device, 7001).TestFlag(pfReadPending));
  const TBatchEnd write = Write(device, {7001}, 11);
  EXPECT_TRUE(write.ended);
  EXPECT_FALSE(write.notified);
  // The list tells of the latest batch only; the two failed reads are gone from it.
  EXPECT_EQ(TransferFailureText(service.Failures(), "written"),
            "UPID 7001 is not written: the connection to the drive is lost");
  EXPECT_EQ(NewRequests(), std::vector<std::string>{});
  // One warning for the read and one for the write.
  EXPECT_EQ(LinesOf("[0001] ***WARNING: TParameterService: batch given up").size(), 2u);
}

// The drive falls silent at the second node: that node and those sent after it fail with their
// time-outs until the status poll finds the connection lost, the rest of the batch with that,
// each node once; the node read before is no failure.
TEST_F(ParameterBatchTest, ABatchGivenUpOnTheWayNamesEachNodeNotTransferredOnce) {
  TDevice& device = Online();
  TParameterService& service = Parameters(device);
  // The first read of the batch, for 7001, is answered; from the second on the drive keeps silent.
  line_.drive.SetSilentFrom(0x88, 2);
  RunBatch(
      device,
      [&](TServiceClient& client) {
        service.PrepareUpdate(client);
        for (int32_t upid = 7001; upid <= 7012; ++upid) {
          Node(device, upid).Invalidate(client);
          Node(device, upid).Update(client);
        }
        client.Wait(KxInfinite);
        service.ExecuteUpdate(client);
      },
      [&] {
        // The clock is moved by one reply time-out only while a request is unanswered, so the
        // time-outs expire without the test really waiting.
        if (line_.drive.LastRequestUnanswered()) clock_.Advance(line_.server.Timeouts().reply_ms);
      });
  const std::vector<TParameterService::TTransferFailure>& failures = service.Failures();
  // Twelve nodes were queued and one was read, which leaves 7002 to 7012.
  ASSERT_EQ(failures.size(), 11u) << TransferFailureText(failures, "read");
  const std::string lost = "the connection to the drive is lost";
  for (size_t i = 0; i < failures.size(); ++i) {
    EXPECT_EQ(failures[i].Upid, static_cast<int32_t>(7002 + i));
    // The time-outs come first, then the lost connection.
    const std::string expected =
        i == 0 || failures[i - 1].Reason != lost ? failures[i].Reason : lost;
    // As long as the failure before isn't the lost connection, the reason is compared with itself
    // and passes. After the first lost connection, each later reason must be the same, so a
    // time-out following it fails the test.
    EXPECT_EQ(failures[i].Reason, expected);
    EXPECT_TRUE(failures[i].Reason == lost || failures[i].Reason == GetDeviceErrorText(vrTimeout));
  }
  // Together these two show that both reasons occurred; the loop alone would accept a list with
  // just one of them.
  EXPECT_EQ(failures.front().Reason, GetDeviceErrorText(vrTimeout));
  EXPECT_EQ(failures.back().Reason, lost);
  EXPECT_TRUE(Node(device, 7001).IsValid());
}

}  // namespace
}  // namespace tav
