/*
 * Brings up two logged-in drives for the tests of the device tools and steps the scheduler for
 * them. SetUp starts "BOX1" through the base fixture, then builds "BOX2" by hand on a second line.
 * Requests made by the logins are discarded at the end, so a test sees its own alone.
 */
#include "tests/scripting/devtools/two_drives_fixture.h"

#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "device/model/model_item.h"
#include "tests/support/hex_text.h"
#include "tests/support/pump.h"

namespace tav::test {

// The ASSERTs leave just this function, so box2_ stays null when an earlier step fails.
void TwoDrivesFixture::SetUp() {
  line_.drive.Memory().SetRam(0x1000, std::string("\x34\x12", 2));
  sim::DriveLayout byte_words;
  byte_words.word_size = 1;
  byte_words.units_per_word = 1;
  second_drive_.SetLayout(byte_words);
  second_drive_.Memory().SetRam(0x1000, std::string("\x78\x56", 2));
  box1_ = &Vesk(Login("GUEST"));
  ASSERT_TRUE(Started());
  ASSERT_TRUE(box1_->IsOnline());
  // The path has to be set before the device is started, as the start opens "COM2".
  SetSerialDevicePath("COM2", second_line_.DevicePath());
  if (auto* driver = dynamic_cast<TRsDriver*>(line_.server.GetPortDriver("COM2"))) {
    driver->SetOpenDelay(0);
    driver->SetByteGap(5000);  // a loaded machine may pause within a frame
  }
  TDevice& second = manager_.CreateDevice("BOX2", "VeskOnline");
  second.SetDeviceVar("PortName", "COM2");
  second.SetDeviceVar("UserName", "GUEST");
  manager_.Model().Root().AddChild(second.ModelItem());
  second.CreateServices();
  ASSERT_TRUE(Start(second));
  box2_ = &Vesk(second);
  ASSERT_TRUE(box2_->IsOnline());
  TakeRequests();
  SecondDriveRequests();
}

// The path is set through a free function and outlives the fixture, so it is reset for the tests
// that follow.
void TwoDrivesFixture::TearDown() { SetSerialDevicePath("COM2", ""); }

// done is asked before the clock moves, so time stands still once it holds. Otherwise each check
// advances it by a full reply time-out.
bool TwoDrivesFixture::RunUntil(const std::function<bool()>& done, bool time_out) {
  return PumpUntil(
      main_.Scheduler(),
      [&] {
        if (done()) return true;
        if (time_out) clock_.Advance(line_.server.Timeouts().reply_ms);
        return false;
      },
      20000);
}

// The drive keeps its whole history; second_taken_ marks how much of it was handed out before.
std::vector<std::string> TwoDrivesFixture::SecondDriveRequests() {
  const std::vector<std::string> all = second_drive_.Requests();
  std::vector<std::string> taken;
  for (size_t i = second_taken_; i < all.size(); ++i) taken.push_back(Hex(all[i]));
  second_taken_ = all.size();
  return taken;
}

}  // namespace tav::test
