/*
 * Checks what the simulated drive makes of its flash at a reset: it boots a whole image, loses its
 * name to a broken one and keeps its firmware when nothing was written. Each test sets up a drive,
 * writes and resets it by telegrams, then reads the name from RAM and the first status word.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "comm/client/login_telegrams.h"
#include "tests/sim/drive_memory.h"
#include "tests/sim/firmware_image.h"

namespace tav {
namespace {

std::string Address(uint32_t address, uint8_t width) {
  std::string bytes;
  // Lowest byte first: 0x012345 with width 3 gives 45 23 01.
  for (uint8_t i = 0; i < width; ++i) bytes += static_cast<char>(address >> (8 * i) & 0xFF);
  return bytes;
}

// A drive of the generation whose firmware "Old" runs with bits 3 to 5 of its status word set.
class SimulatedBootTest : public testing::Test {
 protected:
  // With its parameters this is not the SetUp that the framework calls, so a test has to call it
  // first; memory_ is null until then. Each call makes a new drive.
  void SetUp(uint8_t version, uint8_t width) {
    layout_.version = version;
    layout_.address_width = width;
    memory_ = std::make_unique<sim::DriveMemory>();
    memory_->SetLayout(layout_);
    memory_->SetFirmwareName("Old");
    memory_->SetStatusWords({0xC038, 0, 0, 0});
  }
  // Writes the bytes to flash from the flash base on, in block writes (32) of 200 bytes.
  void WriteFlash(const std::string& bytes) {
    for (size_t at = 0; at < bytes.size(); at += 200) {
      const auto address = static_cast<uint32_t>(layout_.flash_base + at);
      ASSERT_EQ(memory_->Answer("\x32" + Address(address, layout_.address_width) +
                               bytes.substr(at, 200)),
                std::string("\x32\0", 2));
    }
  }
  void Reset() { ASSERT_EQ(memory_->Answer("\x22"), std::string("\x22\0", 2)); }
  std::string Name() const {
    return memory_->Ram(FirmwareNameAddress(layout_.version), sim::FirmwareImage::kNameSize);
  }
  uint16_t StatusWord() const { return memory_->StatusWords()[0]; }

  sim::DriveLayout layout_;
  std::unique_ptr<sim::DriveMemory> memory_;
};

const std::string kBody = [] {
  std::string body;
  for (int i = 0; i < 3000; ++i) body += static_cast<char>(i * 13);
  return body;
}();
// 14 characters and 18 zero bytes fill the 32 of the name field.
const std::string kNewName = "TAV Sim FW 2.0" + std::string(18, '\0');

TEST_F(SimulatedBootTest, AResetAfterAWholeImageBootsItsNameWithBit3) {
  for (const auto& [version, width] : {std::pair{0x20, 3}, std::pair{0x40, 4}}) {
    SCOPED_TRACE(version);
    SetUp(static_cast<uint8_t>(version), static_cast<uint8_t>(width));
    WriteFlash(sim::FirmwareImage::Make("TAV Sim FW 2.0", kBody));
    Reset();
    EXPECT_EQ(Name(), kNewName);
    // From 0xC038 only 0x4000 is gone; bits 3 to 5, 0x38, are still set.
    EXPECT_EQ(StatusWord(), 0x8038);  // reset stops the firmware
  }
}

TEST_F(SimulatedBootTest, ABrokenImageErasesTheNameAndClearsBits3To5) {
  const std::string image = sim::FirmwareImage::Make("TAV Sim FW 2.0", kBody);
  std::string changed = image;
  // One flipped bit, well inside the body of 3000 bytes.
  changed[sim::FirmwareImage::kHeaderSize + 1000] ^= 1;
  const struct {
    const char* name;
    std::string flash;
  } cases[] = {
      {"a byte changed", changed},
      {"cut", image.substr(0, 2000)},
      {"no mark", "TAVX" + image.substr(4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp(0x20, 3);
    WriteFlash(c.flash);
    Reset();
    EXPECT_EQ(Name(), std::string(32, '\xFF'));
    // Here 0x38 is cleared as well as 0x4000.
    EXPECT_EQ(StatusWord(), 0x8000);
  }
}

TEST_F(SimulatedBootTest, AResetWithoutAFlashWriteKeepsTheFirmware) {
  SetUp(0x20, 3);
  WriteFlash(sim::FirmwareImage::Make("TAV Sim FW 2.0", kBody));
  Reset();
  // The first reset used up the write. If the second one booted the image again, its name would
  // replace this one.
  memory_->SetFirmwareName("Old");
  Reset();
  // A name set directly is filled up with blanks, not with zero bytes as in the image.
  EXPECT_EQ(Name(), "Old" + std::string(29, ' '));
}

TEST(Crc32Test, MatchesTheCheckValue) { EXPECT_EQ(sim::Crc32("123456789"), 0xCBF43926u); }

}  // namespace
}  // namespace tav
