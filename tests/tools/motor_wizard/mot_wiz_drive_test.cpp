// The motor wizard at the simulated drive, with the definitions of the program folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "script/paths/program_path.h"
#include "tests/app/program_run.h"
#include "tests/tools/motor_wizard/mot_wiz_drive_fixture.h"
#include "tools/motor_wizard/finish_chk_form.h"
#include "tools/motor_wizard/mot_wiz_edition.h"
#include "tools/motor_wizard/mot_wiz_finish.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {
namespace {

using test::Long;
using test::Word;

// The fixture is no test class itself, so testing::Test comes in as a second base. The drive is
// ready once the fixture is constructed, and a test can still change its memory before the login.
class MotWizDriveTest : public testing::Test, public test::MotWizDriveFixture {};

TEST_F(MotWizDriveTest, TheDrivesDefinitionStartsFromTheDrivesValues) {
  WithWizard([](TMotWizManager& manager, TDevice& device) {
    manager.KeepActualValues = true;
    // With false the definition is found by the name the drive holds, "LinA"; with true the user
    // picks a file.
    ASSERT_TRUE(manager.LoadADF(device, false));
    EXPECT_EQ(manager.AdfName, "LinA");
    EXPECT_EQ(manager.GetPageCount(), 3);
    EXPECT_EQ(manager.GetPage(2).GetCaption(), "Homing Settings (Part 2)");
    auto& stroke = Par<TWizParDouble>(manager, "StrokeLength");
    // The drive's 100000 micrometres are the actual value, while the recommendation of 0.15 comes
    // from elsewhere. Just such a pair shows up later as a change.
    EXPECT_DOUBLE_EQ(stroke.ActualValue, 0.1);
    EXPECT_DOUBLE_EQ(stroke.Value, 0.15);
    auto& current = Par<TWizParDouble>(manager, "PeakCurrent");
    EXPECT_DOUBLE_EQ(current.DefValue, 3.0);  // the drive's default, in amperes
    EXPECT_DOUBLE_EQ(current.ActualValue, 2.5);
    // The current's recommendation follows the drive's 2.5 A and not the default of 3.0, unlike
    // the stroke and the label, whose recommendations differ from the drive.
    EXPECT_DOUBLE_EQ(current.Value, 2.5);
    auto& label = Par<TWizParString>(manager, "SliderLabel");
    EXPECT_EQ(label.ActualValue, "S9");
    EXPECT_EQ(label.Value, "S1");
    auto& direction = Par<TWizParEnum>(manager, "SliderDirection");
    EXPECT_EQ(direction.Value, 3);
    // Entries 0 and 2 are hidden. A caption the user would not see, such as "Two" or the bare
    // "Forward", gives -1 and not the position of a near match.
    EXPECT_TRUE(direction.IsEntryHidden(0));
    EXPECT_TRUE(direction.IsEntryHidden(2));
    EXPECT_EQ(direction.GetEntryCaption(3), "Negative");  // the drive's name of its choice
    EXPECT_EQ(direction.IndexOfCaption("TAVForward"), 1);
    EXPECT_EQ(direction.IndexOfCaption("Forward"), -1);
    EXPECT_EQ(direction.IndexOfCaption("Two"), -1);
    EXPECT_EQ(dynamic_cast<TWizValString&>(*manager.GetValue("ActuatorName")).ShownText(),
              "TAVLinA");
    EXPECT_EQ(Par<TWizParString>(manager, "ADF_Name").ActualValue, "LinA");
    // Finish waits for the dialog's first page, on which nothing is chosen yet.
    EXPECT_FALSE(manager.CanFinish());
  });
}

TEST_F(MotWizDriveTest, TheCurrentLimitsFollowTheControllersMaximum) {
  // Set before WithWizard, because the login reads the tree and the load takes its values from
  // what was read then.
  drive_.Memory().SetParameter(6220, "Limits");
  drive_.Memory().SetParameter(4100, Word(4000));  // the controller's 4 A
  drive_.Memory().SetParameter(3501, Word(6000));  // the motor's 6 A
  drive_.Memory().SetParameter(3511, Word(5000));
  drive_.Memory().SetParameter(3512, Word(5000));
  WithWizard([](TMotWizManager& manager, TDevice& device) {
    ASSERT_TRUE(manager.LoadADF(device, false));
    EXPECT_DOUBLE_EQ(Par<TWizParDouble>(manager, "Maximal_Current").Value, 6.0);
    // Both limits stand at 5 A on the drive and come out at the controller's 4 A, in the
    // recommendation as well as in the value to write. The motor's own maximum stays at 6 A.
    for (const char* name : {"IntegratorLimit_SetA", "MaxCurrent_SetA"}) {
      auto& limit = Par<TWizParDouble>(manager, name);
      EXPECT_DOUBLE_EQ(limit.Value, 4.0) << name;
      EXPECT_DOUBLE_EQ(limit.ActualValue, 4.0) << name;
    }
  });
}

TEST_F(MotWizDriveTest, APickedDefinitionNamesTheFirmwareItNeedsAndTheDrivesOwn) {
  WithWizard([this](TMotWizManager& manager, TDevice& device) {
    // The dialogs are queued in the order the load shows them, first the file choice, then the
    // refusal. The drive's 4.2 comes from the parameters 1370 and 1371 that the fixture sets.
    run_.dialogs.ExpectFileDialog(Motors("Linear/LinA.adf"));
    run_.dialogs.ExpectMessage("needs the firmware version 4.3 or newer. The controller runs 4.2",
                               mrOk);
    EXPECT_FALSE(manager.LoadADF(device, true));
  });
}

TEST_F(MotWizDriveTest, ANameNotFoundIsShownAndTheUserMayPickAFile) {
  drive_.Memory().SetParameter(6220, "Nowhere");
  WithWizard([this](TMotWizManager& manager, TDevice& device) {
    // Yes leads on to the file dialog, so both answers have to be queued before the load.
    run_.dialogs.ExpectMessage("The actuator definition file Nowhere.adf was not found.", mrYes);
    run_.dialogs.ExpectFileDialog(Motors("OneKey.adf"));
    // Set to true on purpose, so that the check after the load shows the load itself switching it
    // off.
    manager.KeepActualValues = true;
    ASSERT_TRUE(manager.LoadADF(device, false));
    EXPECT_EQ(manager.AdfName, "OneKey");
    EXPECT_FALSE(manager.KeepActualValues);  // a picked file is a new actuator's
  });
}

// The write of the finish: LinA declares, in this order, SliderDirection (2110), StrokeLength
// (2101), the read-only PeakCurrent (2102), BrakeFitted (2103), SliderLabel (2104), ADF_Name
// (6220) and Missing (9999, which the drive lacks). The drive's values are kept as actual values.
class MotWizWriteTest : public MotWizDriveTest {
 protected:
  // The sequence started on the loaded definition, run until it ends; what it reports.
  void WriteThen(const std::function<void(TMotWizManager&)>& prepare,
                 const std::function<void(TMotWizManager&, bool completed)>& check) {
    WithWizard([&](TMotWizManager& manager, TDevice& device) {
      manager.KeepActualValues = true;
      ASSERT_TRUE(manager.LoadADF(device, false));
      // Has to run after the load, which would overwrite the values the test sets here.
      prepare(manager);
      // The login and the load have already sent requests; Sent() counts from this mark, so they
      // stay out of the comparison.
      first_request_ = drive_.Requests().size();
      // Empty while the sequence runs, then true or false, so a failed end is told apart from one
      // that has not come yet.
      std::optional<bool> completed;
      manager.OnWriteEnd = [&completed](bool written) { completed = written; };
      manager.StartWrite();
      RunUntil([&completed] { return completed.has_value(); });
      // The handler points to a local variable and the manager lives on after this lambda, so it
      // is taken off before the variable goes.
      manager.OnWriteEnd = nullptr;
      check(manager, *completed);
    });
  }
  // The commands the sequence sent: "21" for the stop, the UPID of each parameter write.
  std::vector<std::string> Sent() const {
    // The first byte is the command. A parameter write carries its UPID in bytes 2 and 3, low byte
    // first: 35 08 is 0x0835, which is 2101. Shorter requests are skipped before these bytes are
    // read, and the casts keep a signed char from spreading its sign bit over the sum.
    std::vector<std::string> sent;
    const std::vector<std::string> requests = drive_.Requests();
    for (size_t i = first_request_; i < requests.size(); ++i) {
      const std::string& request = requests[i];
      if (request[0] == '\x21') sent.push_back("21");
      if ((request[0] == '\x89' || request[0] == '\x16') && request.size() >= 4) {
        sent.push_back(std::to_string(static_cast<uint8_t>(request[2]) |
                                      static_cast<uint8_t>(request[3]) << 8));
      }
    }
    return sent;
  }
  // The two status words differ in the bit 0x4000 alone, which decides whether the sequence has to
  // stop the firmware first.
  void Running() { drive_.Memory().SetStatusWords({0xC000, 0, 0, 0}); }
  void Stopped() { drive_.Memory().SetStatusWords({0x8000, 0, 0, 0}); }

  // Index of the first request that belongs to the sequence under test.
  size_t first_request_ = 0;
};

// Parameters that equal the drive's value are in it as well: the sequence writes the whole set and
// not just the changes. 2102 is left out as read-only and 9999 because the drive lacks it.
const std::vector<std::string> kDeclarationOrder = {"2110", "2101", "2103", "2104", "6220"};

TEST_F(MotWizWriteTest, TheChangeListHoldsTheDifferingParametersTheDriveHas) {
  WithWizard([](TMotWizManager& manager, TDevice& device) {
    manager.KeepActualValues = true;
    ASSERT_TRUE(manager.LoadADF(device, false));
    Par<TWizParDouble>(manager, "Missing").Value = 1.0;  // differs, but the drive lacks it
    Par<TWizParBoolean>(manager, "BrakeFitted").Value = true;
    // Below the drive's resolution of a micrometre: no difference.
    Par<TWizParDouble>(manager, "StrokeLength").ActualValue = 0.1500001;
    manager.BuildChangeList();
    std::vector<std::string> names;
    for (int32_t i = 0; i < manager.GetChangeCount(); ++i) {
      names.push_back(manager.GetChange(i).Name);
    }
    // SliderLabel differs without any help, "S1" against the drive's "S9". BrakeFitted differs
    // because the drive holds zero, and the 0.1 micrometre of the stroke is too little to count.
    EXPECT_EQ(names, (std::vector<std::string>{"BrakeFitted", "SliderLabel"}));
  });
}

TEST_F(MotWizWriteTest, AStoppedDriveIsWrittenAtOnceInDeclarationOrderAtItsResolution) {
  Stopped();
  WriteThen(
      [](TMotWizManager& manager) {
        // This is 1234.56 micrometres. The drive has to get 1235, so the value is rounded and not
        // cut off.
        Par<TWizParDouble>(manager, "StrokeLength").ActualValue = 0.00123456;
        Par<TWizParString>(manager, "SliderLabel").ActualValue = "S7";
        Par<TWizParDouble>(manager, "PeakCurrent").ActualValue = 1.0;  // read-only
      },
      [this](TMotWizManager& manager, bool completed) {
        EXPECT_TRUE(completed);
        EXPECT_EQ(Sent(), kDeclarationOrder);  // no stop, no 2102
        EXPECT_EQ(drive_.Memory().Parameter(2101), Long(1235));
        EXPECT_EQ(drive_.Memory().Parameter(2104), "S7");
        EXPECT_EQ(drive_.Memory().Parameter(2102), Word(2500));
        // A completed write unloads the definition, which leaves no pages. After a failed one the
        // pages stay, as the silent drive's test checks.
        EXPECT_EQ(manager.GetPageCount(), 0);
        EXPECT_FALSE(manager.ParameterClient.IsConnected());
        EXPECT_FALSE(manager.IsWriting());
      });
}

TEST_F(MotWizWriteTest, ARunningFirmwareIsStoppedBeforeTheWrites) {
  Running();
  WriteThen([](TMotWizManager&) {},
            [this](TMotWizManager& manager, bool completed) {
              EXPECT_TRUE(completed);
              // The stop must be the first command and must come once; the parameter writes follow
              // in the same order as for a stopped drive.
              std::vector<std::string> expected = {"21"};
              expected.insert(expected.end(), kDeclarationOrder.begin(), kDeclarationOrder.end());
              EXPECT_EQ(Sent(), expected);
              // 0 is the state at rest; while the sequence waits for the stop it is 1.
              EXPECT_EQ(manager.WriteState, 0);
              EXPECT_FALSE(manager.StatusClient.IsConnected());
            });
}

TEST_F(MotWizWriteTest, WhatTheDriveRefusesOrLacksIsNamedAndTheRestIsWritten) {
  Stopped();
  WriteThen(
      [this](TMotWizManager& manager) {
        // Makes the drive refuse the label, which is why its memory still holds "S9" after the
        // write.
        drive_.Memory().SetParameterErrors(2104, 0x05, 10);
        // The list names parameters by their captions in the order of declaration. It is a notice
        // and not a failure: the sequence still ends as completed, and ADF_Name, declared after
        // the refused label, is written.
        run_.dialogs.ExpectMessage(
            "The drive does not hold the wizard's value of:\nSlider label\nMissing", mrOk);
        Par<TWizParString>(manager, "SliderLabel").ActualValue = "S7";
        Par<TWizParString>(manager, "ADF_Name").ActualValue = "LinB";
        auto& missing = Par<TWizParDouble>(manager, "Missing");
        // The load leaves a parameter the drive lacks out of the writes. Setting the flag by hand
        // puts it back in, so the write itself runs into the gap.
        missing.InTree = true;  // the drive lost it since the load
      },
      [this](TMotWizManager&, bool completed) {
        EXPECT_TRUE(completed);
        EXPECT_EQ(drive_.Memory().Parameter(2104), "S9");
        EXPECT_EQ(drive_.Memory().Parameter(6220), "LinB");
      });
}

// A drive that falls silent as the sequence starts, stopped or running (then the stop goes
// unanswered): the status service gives the stop up, the parameter service gives the batch up
// once the connection counts as lost, and the sequence ends failed, naming what the drive does
// not hold, with the wizard still loaded for another try.
class MotWizSilentDriveTest : public MotWizWriteTest, public testing::WithParamInterface<bool> {};

TEST_P(MotWizSilentDriveTest, TheWriteEndsFailedAndNamesWhatTheDriveDoesNotHold) {
  // The parameter false stands for the stopped drive and true for the running one.
  GetParam() ? Running() : Stopped();
  WithWizard([this](TMotWizManager& manager, TDevice& device) {
    manager.KeepActualValues = true;
    ASSERT_TRUE(manager.LoadADF(device, false));
    Par<TWizParDouble>(manager, "StrokeLength").ActualValue = 0.2;
    Par<TWizParString>(manager, "SliderLabel").ActualValue = "S7";
    // A list instead of a single flag, so that an end reported twice would be noticed.
    std::vector<bool> ends;
    manager.OnWriteEnd = [&ends](bool written) { ends.push_back(written); };
    // Just the stroke, 0.2 against 0.1, and the label, "S7" against "S9", are named. The other
    // parameters did not reach the drive either, but it already holds their values.
    run_.dialogs.ExpectMessage(
        "The connection to the drive was lost while the wizard wrote.\nThe drive does not hold "
        "the wizard's value of:\nStroke length\nSlider label",
        mrOk);
    // Falls silent after the load, since the login, the reading and the load need its answers.
    drive_.SetSilent(true);
    manager.StartWrite();
    EXPECT_TRUE(RunAdvancing([&ends] { return !ends.empty(); }));
    manager.OnWriteEnd = nullptr;
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(manager.IsWriting());
    EXPECT_FALSE(manager.ParameterClient.IsConnected());
    EXPECT_FALSE(manager.StatusClient.IsConnected());
    // The definition stays loaded after the failure, so the user's values are still there for
    // another finish.
    EXPECT_GT(manager.GetPageCount(), 0);
    KeepClockMoving();
  });
}

INSTANTIATE_TEST_SUITE_P(StoppedAndRunning, MotWizSilentDriveTest, testing::Bool());

TEST_F(MotWizWriteTest, ACancelWhileWaitingForTheStopWritesNothing) {
  Running();
  WithWizard([this](TMotWizManager& manager, TDevice& device) {
    ASSERT_TRUE(manager.LoadADF(device, false));
    std::vector<bool> ends;
    manager.OnWriteEnd = [&ends](bool written) { ends.push_back(written); };
    const size_t before = drive_.Requests().size();
    // No event is handled between the start and the cancel, so the sequence is caught in state 1,
    // before any answer of the drive. The cancel must report the end itself, at once and with
    // false.
    manager.StartWrite();
    EXPECT_EQ(manager.WriteState, 1);
    manager.CancelWrite();
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(manager.IsWriting());
    EXPECT_FALSE(manager.StatusClient.IsConnected());
    // Usable again: the next finish writes.
    manager.StartWrite();
    // The first entry is the cancelled run's, so the second one marks the end of the new write.
    RunUntil([&ends] { return ends.size() == 2; });
    EXPECT_TRUE(ends[1]);
    manager.OnWriteEnd = nullptr;
    const std::vector<std::string> requests = drive_.Requests();
    // One stop for two starts: the cancelled run must not send its stop later, and the second run
    // must send its own.
    EXPECT_EQ(std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
                            [](const std::string& request) { return request[0] == '\x21'; }),
              1);
  });
}

// The finish as the dialog's Finish runs it: the change check, the question, the write. After the
// load the stroke (0.15 m recommended, 0.1 m on the drive) and the slider label ("S1", "S9")
// differ.
class MotWizFinishTest : public MotWizWriteTest {
 protected:
  // The finish on the loaded definition; whether it started the write, and when it did, whether
  // the write completed.
  void FinishThen(const std::function<void(TMotWizManager&)>& prepare,
                  const std::function<void(TMotWizManager&, bool started)>& check) {
    WithWizard([&](TMotWizManager& manager, TDevice& device) {
      manager.KeepActualValues = true;
      ASSERT_TRUE(manager.LoadADF(device, false));
      prepare(manager);
      first_request_ = drive_.Requests().size();
      std::optional<bool> completed;
      manager.OnWriteEnd = [&completed](bool written) { completed = written; };
      // The program's own form is passed because the tests answer it by its name "FinishChkForm".
      const bool started = FinishMotorWizard(manager, *ProgramForms.FinishChkForm);
      // A finish that did not start the write reports no end, and waiting for one would never
      // return.
      if (started) RunUntil([&completed] { return completed.has_value(); });
      manager.OnWriteEnd = nullptr;
      // Ties both results together: a started write has to complete, and without a start no
      // completed end may be reported.
      EXPECT_EQ(completed.value_or(false), started);
      check(manager, started);
    });
  }
  // The check form answers OK with the slider label's row unchecked.
  void KeepTheSliderLabel() {
    // Only queues the answer; the lambda runs when the form is shown. Rows follow the order of
    // declaration, so row 0 is the stroke and row 1 the label, with the drive's value in
    // SubItem(1) and the recommendation in SubItem(2).
    run_.dialogs.ExpectModal("FinishChkForm", [](TForm& shown) {
      auto& form = dynamic_cast<TFinishChkForm&>(shown);
      ASSERT_EQ(form.ListView1->Count(), 2);
      EXPECT_EQ(form.ListView1->Item(1)->SubItem(1), "S9");
      EXPECT_EQ(form.ListView1->Item(1)->SubItem(2), "S1");
      form.ListView1->Item(1)->SetChecked(false);
      form.Button3->Click();
    });
  }
};

TEST_F(MotWizFinishTest, WithoutDifferencesAStoppedDriveIsWrittenAtOnce) {
  Stopped();
  FinishThen(
      [](TMotWizManager& manager) {
        // Both recommendations are set to what the drive holds, 0.1 m and "S9". With an empty
        // change list and a stopped drive there is nothing to ask, so the test queues neither the
        // form nor a question.
        Par<TWizParDouble>(manager, "StrokeLength").Value = 0.1;
        Par<TWizParString>(manager, "SliderLabel").Value = "S9";
      },
      [this](TMotWizManager&, bool started) {
        EXPECT_TRUE(started);
        EXPECT_EQ(Sent(), kDeclarationOrder);
      });
}

TEST_F(MotWizFinishTest, TheCheckedRecommendationsAreWrittenAfterTheStop) {
  Running();
  FinishThen(
      [this](TMotWizManager&) {
        // Queued before the question, because the finish shows the check form first.
        KeepTheSliderLabel();
        run_.dialogs.ExpectMessage(
            "The drive's firmware is running. Stop it and write the parameters?", mrYes);
      },
      [this](TMotWizManager&, bool started) {
        EXPECT_TRUE(started);
        std::vector<std::string> expected = {"21"};
        expected.insert(expected.end(), kDeclarationOrder.begin(), kDeclarationOrder.end());
        EXPECT_EQ(Sent(), expected);
        // The stroke's row stayed checked, so the recommended 0.15 m arrives as 150000
        // micrometres. The label is sent too, as 2104 in the order shows, but with the drive's own
        // "S9".
        EXPECT_EQ(drive_.Memory().Parameter(2101), Long(150000));
        EXPECT_EQ(drive_.Memory().Parameter(2104), "S9");
      });
}

TEST_F(MotWizFinishTest, NoToTheStopEndsTheFinishWithNothingSent) {
  Running();
  FinishThen(
      [this](TMotWizManager&) {
        KeepTheSliderLabel();
        // The expected text is just the end of the question, which is enough to match it.
        run_.dialogs.ExpectMessage("Stop it and write the parameters?", mrNo);
      },
      [this](TMotWizManager& manager, bool started) {
        EXPECT_FALSE(started);
        // The No comes before the stop, so not even the command 21 may have gone out.
        EXPECT_TRUE(Sent().empty());
        EXPECT_FALSE(manager.IsWriting());
      });
}

TEST_F(MotWizFinishTest, ACancelledCheckEndsTheFinishWithoutTheQuestion) {
  Running();
  FinishThen(
      [this](TMotWizManager&) {
        // Ends the form with a cancel. No question is queued after it, because the finish must
        // return before it asks one.
        run_.dialogs.ExpectModal("FinishChkForm",
                                 [](TForm& form) { form.SetModalResult(mrCancel); });
      },
      [this](TMotWizManager&, bool started) {
        EXPECT_FALSE(started);
        EXPECT_TRUE(Sent().empty());
      });
}

// The edition, with the drive's status service standing in for its configurator: saving the
// table notes how many requests the drive had by then and reports it done.
class RecordingEdition : public TMotWizEdition {
 public:
  // Takes a function that counts requests, so the edition can note the moment of the save without
  // knowing the simulator.
  explicit RecordingEdition(std::function<size_t()> requests) : requests_(std::move(requests)) {}

  bool AdfSupportsZebConfigurator(const TSLDictionary&) const override { return true; }
  // The cast to a reference throws if it is handed another kind of service, so the test has to set
  // the status service as the configurator.
  TServiceProvider& ConfiguratorProvider(TDeviceService& configurator) const override {
    return dynamic_cast<TStatusService&>(configurator).Provider();
  }
  void SaveTable(TDeviceService& configurator, TServiceClient&) const override {
    saved_at_ = requests_();
    // Reports the save as done within the call itself, without an answer from the drive, so the
    // finish can go on to the stop.
    ConfiguratorProvider(configurator).NotifyCurrentClient(&configurator);
  }
  // The empty text means that the save did not fail.
  std::string TableSaveFailure(const TDeviceService&) const override { return ""; }

  // Mutable because SaveTable is const; empty until a save has taken place.
  mutable std::optional<size_t> saved_at_;

 private:
  std::function<size_t()> requests_;
};

TEST_F(MotWizFinishTest, TheEditionSavesTheTableBeforeTheStop) {
  Running();
  RecordingEdition edition([this] { return drive_.Requests().size(); });
  FinishThen(
      [&](TMotWizManager& manager) {
        manager.SetEdition(&edition);
        // RecordingEdition relies on this service being the configurator, so it is set together
        // with the edition.
        manager.ZebConfiguratorService = manager.StatusService;
        KeepTheSliderLabel();
        // With an edition that saves a table, the question names the save as well as the stop, so
        // the user agrees to both at once.
        run_.dialogs.ExpectMessage("Save the table on the drive, stop the firmware", mrYes);
      },
      [&](TMotWizManager& manager, bool started) {
        // The edition is a local of this test and the manager outlives it, so the pointer is taken
        // back before the edition goes.
        manager.SetEdition(nullptr);
        EXPECT_TRUE(started);
        ASSERT_TRUE(edition.saved_at_.has_value());
        // The count at the save equals the mark taken just before the finish, so the stop came
        // after it.
        EXPECT_EQ(*edition.saved_at_, first_request_);  // nothing sent before, 21 after
        EXPECT_EQ(Sent().front(), "21");
        EXPECT_FALSE(manager.ConfiguratorClient.IsConnected());
      });
}

// The drive runs the device tree window's test tree, which has no parameter 6220.
class MotWizOtherDriveTest : public testing::Test, public test::TreeAppFormFixture {};

TEST_F(MotWizOtherDriveTest, ADriveWithoutTheDefinitionsNameCannotStartTheWizard) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    run_.dialogs.ExpectMessage(
        "Missing or incompatible software! The motor wizard cannot be started!", mrOk);
    // The load has to refuse after the message, as there is no parameter from which it could take
    // a definition's name.
    EXPECT_FALSE(MotWizManager->LoadADF(*window.CurrentDevice(), false));
  });
}

}  // namespace
}  // namespace tav

