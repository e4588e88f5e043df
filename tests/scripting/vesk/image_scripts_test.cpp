/*
 * Saves a drive's RAM and flash to an archive with one script and writes them back with another,
 * on a simulated drive. The tests fill the drive's memory, run the scripts through RunWith and
 * compare either the memory or the error text. The restore is given only the device name and the
 * archive, so the addresses and sizes must come from what the save stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/objects/ref_obj.h"
#include "tests/script/script_text_support.h"
#include "tests/scripting/script_task_run.h"
#include "tests/scripting/vesk/vesk_script_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

constexpr uint32_t kRam = 0x1000;
constexpr uint32_t kFlash = 0x080000;
constexpr size_t kSize = 4096;

// The drive-image scripts that the tests' data hold, on 4 KiB of RAM and of flash.
class ImageScriptsTest : public test::VeskScriptFixture {
 protected:
  static std::string Script(const std::string& name) {
    std::ifstream file(std::string(test::kTestDataFolder) + "/scripting/" + name);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Neighbouring bytes differ by 7 modulo 251: seed 1 gives 1, 8, 15 and, at index 36, 253 - 251 =
  // 2. The pattern repeats after 251 bytes, not 256, so data moved by 256 bytes does not match.
  static std::string Pattern(int seed) {
    std::string bytes;
    for (size_t i = 0; i < kSize; ++i) bytes += static_cast<char>((i * 7 + seed) % 251);
    return bytes;
  }
  std::string RunWith(const std::string& name, const std::vector<std::string>& arguments,
                      bool time_out = false) {
    // The arguments are script texts, so 'BOX1' keeps its quotes and 4096 becomes a number. The
    // references in values keep the decoded objects alive while pushed holds bare pointers to
    // them.
    std::vector<TRef<TSLObject>> values;
    std::vector<TSLObject*> pushed;
    for (const std::string& argument : arguments) {
      values.push_back(test::DecodeText(argument));
      pushed.push_back(values.back().Get());
    }
    return Finish(*Start(Script(name), pushed), time_out);
  }
  std::string Archive() const { return test::ScriptString(folder_.Path("drive.cln")); }

  test::TTempFolder folder_;
};

TEST_F(ImageScriptsTest, ARestoreBringsBackEveryByteTheSaveRead) {
  LoginTo({});
  line_.drive.Memory().SetRam(kRam, Pattern(1));
  line_.drive.Memory().SetFlash(kFlash, Pattern(2));
  // The numbers repeat kRam, kFlash and kSize in decimal and must change with them.
  EXPECT_EQ(RunWith("save_image.sct", {"'BOX1'", Archive(), "4096", "524288", "4096"}), "");
  // Other patterns overwrite both areas, so a restore that writes nothing cannot pass.
  line_.drive.Memory().SetRam(kRam, Pattern(3));
  line_.drive.Memory().SetFlash(kFlash, Pattern(4));
  EXPECT_EQ(RunWith("restore_image.sct", {"'BOX1'", Archive()}), "");
  EXPECT_TRUE(line_.drive.Memory().Ram(kRam, kSize) == Pattern(1));
  EXPECT_TRUE(line_.drive.Memory().Flash(kFlash, kSize) == Pattern(2));
}

TEST_F(ImageScriptsTest, ARestoreThatTheDriveStopsAnsweringNamesTheResult) {
  LoginTo({});
  EXPECT_EQ(RunWith("save_image.sct", {"'BOX1'", Archive(), "4096", "524288", "4096"}), "");
  Sent();
  // The silence is set after the save has ended, so only the restore meets it.
  line_.drive.SetSilentAt(10);
  EXPECT_EQ(RunWith("restore_image.sct", {"'BOX1'", Archive()}, true),
            "error: Runtime error: restore_image: writing Ram ended with result 178");
}

}  // namespace
}  // namespace tav
