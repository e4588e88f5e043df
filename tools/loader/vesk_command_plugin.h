#pragma once

#include <cstdint>
#include <string>

#include "comm/client/pooled_actor.h"
#include "tools/loader/loader_plugin.h"

namespace tav {

class TVeskConnection;

// The kinds of device command a "VeskCommand" record asks for.
enum TVeskCommandType : uint8_t {
  vcStopProgram = 0,
  vcStartProgram = 1,
  vcEraseFlash = 2,
  vcGetWord = 3,
  vcSetRamWord = 4,
  vcSetFlashWord = 5,
  vcGetString = 6,
  vcSetString = 7,
};

// A record of the "VeskCommand" plug-in, handed over as a data record's bytes: the command and
// what it uses; the plug-in writes back the result and, when it is 0, the word or text read.
struct TVeskCommandRecord {
  uint8_t command_type = vcStopProgram;
  uint32_t address = 0;
  uint32_t data = 0;
  std::string text;
  uint8_t text_length = 0;
  uint8_t result = 0;
};

// Executes one device command per data record; every command opens and closes the plug-in once.
class TVeskCommandPlugin : public TLoaderPlugin {
 public:
  explicit TVeskCommandPlugin(const TVeskConnection& connection);

  // Data points to a TVeskCommandRecord.
  void PutData(uint32_t address, void* data, uint32_t length, bool last) override;
  void Close(bool abort) override;
  const char* ClassName() const override { return "TVeskCommandPlugin"; }

 private:
  bool PutCommand(const TVeskCommandRecord& record);  // false for a type outside the table
  void Done();

  const TVeskConnection& connection_;
  TPooledActor actor_{"Loader Command Actor"};
  TVeskCommandRecord* record_ = nullptr;
};

}  // namespace tav
