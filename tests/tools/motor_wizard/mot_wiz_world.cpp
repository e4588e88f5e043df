/*
 * Supplies the motor wizard's tests with one program folder, one parameter world and a motor tree.
 * World and tree turn text into objects through DecodeText, and the tree is found through the
 * folder function, so reading it also sets up storage.
 */
#include "tests/tools/motor_wizard/mot_wiz_world.h"

#include <fstream>
#include <sstream>

#include "script/paths/program_path.h"
#include "script/storage/storage_startup.h"
#include "tests/script/script_text_support.h"
#include "tests/support/build_paths.h"

namespace tav::test {

std::string MotWizProgramFolder() {
  static const std::string folder = [] {
    std::string path = std::string(kTestDataFolder) + "/program/";
    CreateStorageManager(ProgramPath(path));
    return path;
  }();
  return folder;
}

ParameterWorld& MotWizWorld() {
  // Kept for the whole process and not destroyed at exit.
  static auto& world =
      *new ParameterWorld([](const std::string& text) { return DecodeText(text); });
  return world;
}

TRef<TSLObject> MotWizTree() {
  std::ifstream file(MotWizProgramFolder() + "Firmware/motor/MotWiz_T1_V1.IN2", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return DecodeText(text.str());
}

}  // namespace tav::test
