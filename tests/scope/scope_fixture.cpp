/*
 * Sets up a simulated drive with an oscilloscope for the tests and works it as a recording goes
 * on. The constructor registers the services and fills the drive's memory, after which a test
 * opens a device, prepares a setup, binds variables to it and measures. RunScope joins the two
 * sides: on each pass of the program's pump it moves the simulated drive along with the test's
 * clock. ScopeTrace then gives the requests that reached the drive.
 */
#include "tests/scope/scope_fixture.h"

#include <algorithm>

#include "data/variables/register_variable_classes.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/build_paths.h"
#include "tests/support/hex_text.h"

namespace tav::test {

ScopeFixture::ScopeFixture() {
  manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
  manager_.RegisterDeviceService("OsciService", ServiceClassOf<TOsciService>());
  RegisterVariableClasses(variables_);
  VariableManager = &variables_;
  units_.LoadFromFile(
      ProgramPath(std::string(kShippedFilesFolder) + "/Archives/UnitService.sla/Units.stx"));
  line_.drive.Memory().AddInfoNode(0x1000, 0,
                                   sim::InfoNodeBytes(sim::kTreeFileNode, 1, "Scope_T1_V1"));
  const TRef<TSLStorageObject> tree = CurrentStorageManager().GetObjectForReading(
      DataPath("program/Firmware/scope/Scope_T1_V1.IN2"));
  sim::ProvideParameters(line_.drive.Memory(), As<TSLDictionary>(tree->GetData()));
  // Events of the simulated oscilloscope go out on the line unasked, framed like other telegrams.
  // The callback uses this fixture, so the destructor clears it.
  DriveScope().OnEvent = [this](const std::string& telegram) {
    line_.line.WriteRaw(sim::PtyTransport::Frame(telegram));
  };
}

ScopeFixture::~ScopeFixture() {
  // Events stop first, so that none is sent while the devices are being destroyed. VariableManager
  // is cleared last and stays valid for them until then.
  DriveScope().OnEvent = nullptr;
  while (manager_.GetDeviceCount() > 0) manager_.DestroyDevice(manager_.GetDeviceAtIndex(0));
  VariableManager = nullptr;
}

TDevice& ScopeFixture::OpenScope(const std::string& profile, const std::string& config_file) {
  TDevice& device = OpenDrive(profile, config_file);
  Scope(device).Times().RecordingGrace = kRecordingGrace;
  return device;
}

TOsciClient& ScopeFixture::Prepare(TOsciClient& client, const TOsciService& service,
                                   int32_t samples, int32_t divider) {
  TGeneralSettings& settings = *client.Settings;
  settings.NrOfSamples = samples;
  // The samples enclose one interval fewer than their number: 101 samples with divider 1 and an
  // increment time of 0.0005 s take 100 * 0.0005 = 0.05 s.
  settings.RecTime = (samples - 1) * divider * service.GetIncrTime();
  settings.TrigCond = tcNone;
  for (int32_t i = 0; i < settings.GetChannelCount(); ++i) settings.GetChannel(i).ChannelOn = false;
  for (int32_t i = 0; i < settings.GetTriggerCount(); ++i) settings.GetTrigger(i).TriggerOn = false;
  return client;
}

// Switches the channel or trigger on and ties it to a variable. Bind comes last, as it works from
// the section and key set just before.
void ScopeFixture::UseVariable(TOsciService& service, TScopeVariable& variable,
                               const std::string& section, const std::string& key) {
  if (auto* channel = dynamic_cast<TChannelSettings*>(&variable)) channel->ChannelOn = true;
  if (auto* trigger = dynamic_cast<TTriggerSettings*>(&variable)) trigger->TriggerOn = true;
  variable.DirName = section;
  variable.VarName = key;
  variable.Bind(*service.Variables());
}

bool ScopeFixture::RunScope(const std::function<bool()>& done, uint64_t increments,
                            const std::function<bool()>& silent_sent) {
  size_t timed_out_at = 0;  // the drive's request count when the clock moved on
  int64_t drive_time = clock_.Now();
  return PumpUntil([&] {
    // Asked before anything moves, so the drive and the clock stand still once the condition
    // holds.
    if (done()) return true;
    if (DriveScope().StatusWord() & 0x02) {
      DriveScope().Advance(increments);
      // A running drive's time is the test's clock too, on which the program's deadlines run:
      // however many steps the machine takes, a recording ends within its samples' time.
      const auto elapsed = static_cast<uint64_t>(clock_.Now() - drive_time);
      // With 0 increments the drive's time is held as well, so a recording makes no progress.
      if (increments > 0) DriveScope().AdvanceMilliseconds(elapsed);
    }
    // Taken on passes without a running drive too, so that time spent idle is not credited to a
    // recording that starts later.
    drive_time = clock_.Now();
    // Once: the request after it may be on its way and must not time out. Other requests wait
    // behind it at the server.
    const size_t requests = line_.drive.Requests().size();
    if (silent_sent && silent_sent() && line_.server.RepliesAwaited() == 1 &&
        requests != timed_out_at) {
      // The jump comes after drive_time was taken, so a running drive catches up with it on the
      // next pass.
      clock_.Advance(line_.server.Timeouts().reply_ms);
      timed_out_at = requests;
    }
    return false;
  });
}

// Records once and returns the state codes in the order they came. The handler is set before
// Start, so the first code is not missed, and removed at the end because it refers to a local
// list. If the pump gives up early, the codes so far are returned, which is why callers check the
// last one.
std::vector<int32_t> ScopeFixture::Measure(TOsciClient& client, uint64_t increments) {
  std::vector<int32_t> codes;
  client.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client.Start();
  RunScope([&] { return !codes.empty() && codes.back() != oscStarted; }, increments);
  client.OnState = nullptr;
  return codes;
}

std::vector<std::string> ScopeFixture::ScopeTrace() {
  const std::vector<std::string> requests = line_.drive.Requests();
  const auto is_scope = [](const std::string& request) {
    const auto code = static_cast<uint8_t>(request[0]);
    return code >= sim::DriveScope::kRead && code <= sim::DriveScope::kControl;
  };
  // The block reads of other services come before the oscilloscope's first request.
  const auto first = std::find_if(requests.begin(), requests.end(), is_scope);
  // Starts where the previous call stopped, so each call gives just the requests made since then.
  // If there has been no oscilloscope request yet, first is the end and no block read is taken in.
  std::vector<std::string> trace;
  for (size_t i = traced_; i < requests.size(); ++i) {
    const bool block_read =
        requests[i][0] == '\x30' && requests.begin() + static_cast<ptrdiff_t>(i) > first;
    if (!is_scope(requests[i]) && !block_read) continue;
    const std::string hex = Hex(requests[i]);
    // A run of this request is kept as one entry, so the trace does not depend on how often it was
    // repeated: three in a row give one line.
    if (hex == "84 20" && !trace.empty() && trace.back() == hex) continue;
    trace.push_back(hex);
  }
  traced_ = requests.size();
  return trace;
}

}  // namespace tav::test
