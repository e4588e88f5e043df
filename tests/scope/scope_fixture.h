#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/sim/drive_scope.h"

namespace tav::test {

// Drives of the oscilloscope tests: the profile "DriveWithScope" online on the simulator, whose
// info node names the tree "Scope_T1_V1" (tests/data/program/Firmware/scope/), with the module,
// connection, status, unit, parameter, variable and oscilloscope services; values show in the
// Metric system of the program folder's unit table. The simulated oscilloscope sends its
// events on the line.
class ScopeFixture : public ModuleServiceFixture {
 protected:
  ScopeFixture();
  ~ScopeFixture() override;

  // The drive's time moves on only when a test says, the clock with the status service's polls:
  // a recording waits for its end that long.
  static constexpr int32_t kRecordingGrace = 24 * 3600 * 1000;

  // Opens a drive of the profile, its recordings waiting kRecordingGrace for their end;
  // DriveStarted tells whether the start ended.
  TDevice& OpenScope(const std::string& profile = "DriveWithScope",
                     const std::string& config_file = "");
  TOsciService& Scope(TDevice& device) {
    return dynamic_cast<TOsciService&>(device.GetService("OsciService"));
  }
  TVariableService& Variables(TDevice& device) {
    return dynamic_cast<TVariableService&>(device.GetService("VariableService"));
  }
  sim::DriveScope& DriveScope() { return line_.drive.Scope(); }

  // A setup of the name whose channels and triggers are all off, without trigger condition.
  TOsciClient& NewSetup(TOsciService& service, const std::string& name, int32_t samples,
                        int32_t divider) {
    return Prepare(service.CreateClient(name, nullptr, false), service, samples, divider);
  }
  // The setup records that many samples at the divider, its channels and triggers all off,
  // without trigger condition.
  static TOsciClient& Prepare(TOsciClient& client, const TOsciService& service, int32_t samples,
                              int32_t divider);
  // A setup's channel or trigger on and bound to the variable of the section and key.
  static void UseVariable(TOsciService& service, TScopeVariable& variable,
                          const std::string& section, const std::string& key);
  // Starts the setup and steps the main scheduler, moving the drive's time on by the increments
  // at each step and with the test's clock whenever its oscilloscope runs (increments 0: the
  // drive's time stands still), until the measurement ended; the codes of OnState.
  std::vector<int32_t> Measure(TOsciClient& client, uint64_t increments = 8);
  // Steps until done holds, the drive's time moving on as in Measure. Once silent_sent holds, the
  // request that the drive leaves unanswered times out.
  bool RunScope(const std::function<bool()>& done, uint64_t increments = 8,
                const std::function<bool()>& silent_sent = nullptr);
  // The oscilloscope's requests (132 to 134) and the block reads after its first one, since the
  // last call, in hexadecimal, status reads in a row as one.
  std::vector<std::string> ScopeTrace();

  TVariableManager variables_;

 private:
  size_t traced_ = 0;
};

}  // namespace tav::test
