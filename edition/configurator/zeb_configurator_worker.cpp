// The worker of the configurator service: its task's steps and the turns and updates of its
// parameter, variable and status clients.
#include <exception>

#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/status/status_service.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "runtime/message_dlg_handler.h"

namespace tav {

namespace {
constexpr int32_t kEmergencyStopUPID = 8275;
constexpr int32_t kPCControlUPID = 8272;
constexpr char kMotionCountVariable[] = "6049";
constexpr char kMotionDataVariable[] = "6100";
constexpr char kMotionHeaderVariable[] = "6048";
}  // namespace

// Acts once on the current state, then sleeps until the signal or the wait ends. The wait is
// infinite while a request is out, so its answer has to set the signal. A step that ends an update
// without choosing a shorter wait sets the signal itself, so that the next step serves the latches
// at once.
void TZebConfiguratorService::Step() {
  // Cleared before the state is read: a signal set while the step runs then ends the wait below at
  // once, whereas clearing it later would lose it.
  signal_.SetSignal(false);
  int32_t wait = KxInfinite;
  try {
    switch (state_) {
      case wsParametersChanged:
        // Recalculated and reloaded before the update ends, so that clients answering that end
        // read the new values.
        if (IsActuatorConfigured()) motion_data_.Calculate();
        sequencer_data_.Load();
        [[fallthrough]];
      case wsStatusChanged:
      case wsVariablesChanged:
      case wsTableDone: {
        // Indexed by the state's own number, so the enumerators of these four states must stay in
        // step with the entries: number 1 gives 15, number 2 gives 11.
        static constexpr uint8_t kBits[] = {0, 15, 11, 5, 0, 0, 0, 0, zcEntries};
        const uint8_t bits = kBits[state_];
        state_ = wsIdle;
        EndUpdate(bits);
        signal_.SetSignal(true);
        break;
      }
      case wsUploadVersion:
      case wsDownloadVersion:
        // The guard keeps a second wake-up in the same state from sending the table while a
        // request is out.
        if (!request_out_) SendTable(std::string(1, static_cast<char>(trVersion)));
        break;
      case wsSaveToFlash:
        if (!request_out_) SendTable(std::string(1, static_cast<char>(trSave)));
        break;
      case wsWriteParameter:
      case wsEmergencyStop:
      case wsSequencerWrite:
        // The job stays set until its batch has ended, so a wake-up in between does not request
        // the client again.
        if (parameter_job_ == pjNone) {
          parameter_job_ = state_ == wsWriteParameter  ? pjWrite
                           : state_ == wsEmergencyStop ? pjEmergencyStop
                                                       : pjSequencer;
          parameter_client_.Request();
        }
        break;
      case wsLiveDone:
        provider_.BeginUpdate();
        update_open_ = true;
        live_data_.Read();
        state_ = wsIdle;
        EndUpdate(zcControl | zcStatus | zcParameters | zcCommand);
        // No signal is set here: kIdleWait paces the live reads, and a signal from elsewhere still
        // ends the wait early.
        wait = kIdleWait;
        break;
      case wsLiveRead:
      case wsMotionCommand:
        if (!request_out_) {
          request_out_ = true;
          variable_client_.Request();
        }
        break;
      case wsFirmwareStart:
        if (!request_out_) {
          request_out_ = true;
          status_client_.Request();
        }
        break;
      case wsIdle:
        StepIdle(wait);
        break;
      default:
        break;  // a request is out: its answer moves on
    }
  } catch (const std::exception& e) {
    DebugError(Format("%s: %s", Name(), e.what()));
    // The state still names the job that failed, so the save is ended with its reason before the
    // state is reset.
    if (state_ == wsSaveToFlash) EndSave(e.what());
    request_out_ = false;
    state_ = wsIdle;
    EndUpdate(0);
    signal_.SetSignal(true);
  }
  task_.WaitFor(signal_, wait);
}

// Picks work for an idle task in falling priority: latched requests, a repeated table upload, then
// a live read. One of them at most is started per call. The wait is shortened when nothing is to
// be done, and stays infinite when a state was set or service is refused.
void TZebConfiguratorService::StepIdle(int32_t& wait) {
  if (Refused()) {
    // Nothing more is served: the updates that latched requests opened end now.
    for (uint16_t bit = 1; bit <= ltParametersChanged; bit = static_cast<uint16_t>(bit << 1)) {
      // A latched save needs its own end with a reason, besides the end of its update. The loop
      // stops at ltParametersChanged, so that must stay the highest latch bit.
      if ((latch_ & bit) && bit == ltSaveToFlash) EndSave(NotServingReason());
      if ((latch_ & bit) && bit != ltMotionCommand) provider_.EndOfUpdate();
    }
    latch_ = 0;
    return;
  }
  // The first set bit in this order wins and the others wait for later idle steps: with a save and
  // a download latched, the download goes first.
  static constexpr uint16_t kOrder[] = {ltDownload,     ltStatusChanged,  ltVariablesChanged,
                                        ltParametersChanged, ltWriteParameter, ltSaveToFlash,
                                        ltFirmwareStart, ltEmergencyStop, ltSequencerWrite,
                                        ltMotionCommand};
  for (const uint16_t bit : kOrder) {
    if (latch_ & bit) {
      TakeLatch(bit);
      return;
    }
  }
  if (CanReadAgain()) {
    read_again_ = false;
    // No latch stands behind this upload, so the update it will end is opened here.
    provider_.BeginUpdate();
    update_open_ = true;
    SetState(wsUploadVersion);
    return;
  }
  if (GetServiceStatus() == ssStarted && provider_.GetClientCount() > 0 && DeviceOnline() &&
      IsFirmwareRunning()) {
    SetState(wsLiveRead);
    return;
  }
  wait = kIdleWait;
}

// Turns one latched request into the state that serves it. The bit is cleared first, so the same
// kind can be latched again while this one runs. Data latched with it goes to working fields that
// a later latch does not overwrite.
void TZebConfiguratorService::TakeLatch(uint16_t bit) {
  latch_ &= static_cast<uint16_t>(~bit);
  update_open_ = bit != ltMotionCommand;  // every other latched request opened an update
  switch (bit) {
    case ltDownload: SetState(wsDownloadVersion); break;
    case ltStatusChanged: SetState(wsStatusChanged); break;
    case ltVariablesChanged: SetState(wsVariablesChanged); break;
    case ltParametersChanged: SetState(wsParametersChanged); break;
    case ltWriteParameter:
      pending_write_ = std::exchange(latched_write_, {});
      SetState(wsWriteParameter);
      break;
    case ltSaveToFlash: SetState(wsSaveToFlash); break;
    case ltFirmwareStart: SetState(wsFirmwareStart); break;
    case ltEmergencyStop: SetState(wsEmergencyStop); break;
    case ltSequencerWrite:
      sequencer_write_ = latched_sequencer_;
      SetState(wsSequencerWrite);
      break;
    default:
      motion_command_ = latched_motion_;
      SetState(wsMotionCommand);
      break;
  }
}

// Remembers a change that arrives while another state is busy. A bit already set returns early, so
// ten changes of one kind open one update, matched by the one end the latch later brings.
void TZebConfiguratorService::LatchChange(uint16_t bit) {
  if ((latch_ & bit) || Refused()) return;
  provider_.BeginUpdate();
  latch_ |= bit;
}

// The parameter client: one modify batch per turn, held until the parameter service tells of
// its end.

void TZebConfiguratorService::ParameterTurn(TServiceClient& client) {
  if (parameter_job_ != pjNone && !parameter_batch_sent_) {
    // Set before the job runs, so that the next turn takes the branch below and ends the batch
    // instead of sending it again.
    parameter_batch_sent_ = true;
    client.Wait(KxInfinite);
    RunParameterJob();
    return;
  }
  if (parameter_batch_sent_) {
    parameter_batch_sent_ = false;
    // Cleared before UpdateRequest, because ParameterUpdate ignores updates in a write state while
    // a job is set; in the other order the batch's end could be passed over.
    parameter_job_ = pjNone;
    client.UpdateRequest();
  }
  client.Release();
}

// Sends the current job as one batch. A failure is shown to the user but does not skip
// ExecuteModify, so the PrepareModify above is still completed while the client waits for the end.
void TZebConfiguratorService::RunParameterJob() {
  parameter_service_->PrepareModify(parameter_client_);
  try {
    switch (parameter_job_) {
      case pjEmergencyStop:
        // 8275 is set to false before 8272 is set to true. A parameter that is missing or not of
        // bool type is skipped without holding up the other.
        for (const auto& [upid, value] : {std::pair{kEmergencyStopUPID, false},
                                          std::pair{kPCControlUPID, true}}) {
          TParameter* parameter = parameter_service_->GetParameter(upid);
          if (!parameter || !parameter->IsBoolType()) continue;
          parameter->SetBoolValue(value);
          parameter_service_->ParameterModify(*parameter, parameter_client_);
        }
        break;
      case pjSequencer:
        for (int32_t i = 0; i < TZebSequencerData::kSlotCount; ++i) {
          TParameter* parameter =
              parameter_service_->GetParameter(TZebSequencerData::kFirstParameter + i);
          if (!parameter) continue;
          // Slot i goes to parameter kFirstParameter + i, so the slots need consecutive parameter
          // numbers; a missing one is skipped and does not shift the rest.
          parameter->SetRawValue(usSI, sequencer_write_[i]);
          parameter_service_->ParameterModify(*parameter, parameter_client_);
        }
        break;
      default:
        WriteOneParameter();
        break;
    }
  } catch (const std::exception& e) {
    AskMessageDlg(e.what(), mtError, mbOK);
  }
  parameter_service_->ExecuteModify(parameter_client_);
}

void TZebConfiguratorService::WriteOneParameter() {
  // Taking the write empties pending_write_, so the same write cannot be carried out twice.
  const TParameterWrite write = std::exchange(pending_write_, {});
  if (!write.Parameter) return;
  TParameter& parameter = *write.Parameter;
  // Empty text on a bool parameter toggles it. In the other cases the text is read in the current
  // unit system and the parameter's own display mode.
  if (parameter.IsBoolType() && write.Text.empty()) {
    parameter.SetBoolValue(!parameter.GetBoolValue());
  } else {
    parameter.SetValueText(write.Text, CurrentUnitSystem(), parameter.GetDisplayMode());
  }
  parameter_service_->ParameterModify(parameter, parameter_client_);
}

// Turns news from the parameter service into the next state. When idle it opens an update itself;
// after a write it moves on to the reload, which ends the request's update; in other states the
// change is latched.
void TZebConfiguratorService::ParameterUpdate() {
  switch (state_) {
    case wsIdle:
      provider_.BeginUpdate();
      update_open_ = true;
      SetState(wsParametersChanged);
      break;
    case wsWriteParameter:
    case wsEmergencyStop:
    case wsSequencerWrite:
      if (parameter_job_ != pjNone) return;  // not this batch's end yet
      SetState(wsParametersChanged);
      break;
    default:
      LatchChange(ltParametersChanged);
      break;
  }
}

// The variable client: the live values, and a motion command after the drive's last count.

void TZebConfiguratorService::VariableTurn(TServiceClient& client) {
  // Stays false when nothing goes to the drive. No answer will then wake the task, so the end of
  // the turn sets the signal.
  bool requested = false;
  variable_service_->BeginUpdate();
  try {
    switch (state_) {
      case wsLiveRead:
        for (const int32_t key : TZebLiveData::kVariables) {
          if (TVarItem* item = variable_service_->FindVarItem(std::to_string(key))) {
            item->RequestRead();
            requested = true;
          }
        }
        state_ = requested ? wsLiveReading : wsIdle;
        break;
      case wsMotionCommand:
        if (TVarItem* count = variable_service_->FindVarItem(kMotionCountVariable)) {
          count->RequestRead();
          requested = true;
        }
        // The header needs the drive's last count, so a command takes two turns: this one asks for
        // the count, the next writes data and header.
        state_ = requested ? wsMotionCount : wsIdle;
        break;
      case wsMotionCount: {
        TVarItem* data = variable_service_->FindVarItem(kMotionDataVariable);
        TVarItem* header = variable_service_->FindVarItem(kMotionHeaderVariable);
        TVarItem* count = variable_service_->FindVarItem(kMotionCountVariable);
        if (!data || !header || !count) {
          state_ = wsIdle;
          break;
        }
        std::string bytes = motion_command_.Data;
        // Short data is filled with zero bytes up to the variable's size; longer data is passed on
        // uncut.
        if (bytes.size() < static_cast<size_t>(data->GetDataSize())) bytes.resize(data->GetDataSize(), '\0');
        data->SetData(bytes);
        data->RequestWrite();
        const int64_t last = StrToInt64(count->GetRawText("DEC"));
        // Master ID, sub ID and a 4-bit count share one word: master 1, sub 2 and a last count of
        // 15 give 256 + 32 + 0 = 288, sent as $120. A sub ID above 15 would run into the master
        // ID. The advanced count makes a repeated command differ from the one before.
        const int64_t word = motion_command_.MasterID * 256 + motion_command_.SubID * 16 +
                             (last + 1) % 16;
        header->SetValueText(Format("$%02llX", static_cast<unsigned long long>(word)));
        header->RequestWrite();
        requested = true;
        state_ = wsMotionSent;
        break;
      }
      default:
        state_ = wsIdle;
        break;
    }
  } catch (const std::exception& e) {
    DebugError(Format("%s: %s", Name(), e.what()));
    state_ = wsIdle;
  }
  variable_service_->EndOfUpdate();
  // The turn is over although the transfer may still run; from here the state tells which answer
  // is awaited.
  request_out_ = false;
  if (!requested) signal_.SetSignal(true);
  client.Release();
}

void TZebConfiguratorService::VariableUpdate() {
  // The values a batch sets tell the clients before the batch goes: only the update after the
  // drive's answer ends it.
  const bool batch_out =
      variable_service_->TransferPending() || variable_service_->TransferRunning();
  switch (state_) {
    case wsIdle:
      provider_.BeginUpdate();
      update_open_ = true;
      SetState(wsVariablesChanged);
      break;
    case wsLiveReading:
      if (!batch_out) SetState(wsLiveDone);
      break;
    case wsMotionCount:
      if (batch_out) break;
      // The count has arrived. The state stays wsMotionCount, by which the second turn knows that
      // it has to write the command.
      request_out_ = true;
      variable_client_.Request();
      break;
    case wsMotionSent:
      if (!batch_out) SetState(wsIdle);
      break;
    case wsLiveRead:
    case wsMotionCommand:
      break;  // its own turn comes
    default:
      LatchChange(ltVariablesChanged);
      break;
  }
}

// The status client: the firmware's start, and the drive's status changes.

void TZebConfiguratorService::StatusTurn(TServiceClient& client) {
  request_out_ = false;
  if (state_ == wsFirmwareStart) {
    status_service_->StartFirmware();
    state_ = wsFirmwareStarting;
  } else {
    // The state changed before the turn came, so there is no start left to make.
    SetState(wsIdle);
  }
  client.Release();
}

void TZebConfiguratorService::StatusUpdate() {
  switch (state_) {
    case wsIdle:
      provider_.BeginUpdate();
      update_open_ = true;
      SetState(wsStatusChanged);
      break;
    case wsFirmwareStarting:
      // News that comes before the firmware runs leaves the state waiting.
      if (!IsFirmwareRunning()) return;
      // While the service is starting, a table not yet uploaded comes first; this path sets
      // ssStarted below once the table is there.
      if (GetServiceStatus() == ssStarting && !table_uploaded_) {
        SetState(wsUploadVersion);
        return;
      }
      if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
      SetState(wsStatusChanged);
      break;
    case wsFirmwareStart:
      break;  // its own turn comes
    default:
      LatchChange(ltStatusChanged);
      break;
  }
}

}  // namespace tav
