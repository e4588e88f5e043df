// Fuzz target: the drive's replies to the ring command, a reader script's result and the stored
// lists. The first byte chooses the part: the three replies (the rest as reply data for both
// rings, the address width from the second byte), or the rest as script text. Its "MsgArray"
// goes through the entry times and the placeholders of its strings, then through the decodes of
// the errors and the messages service of an offline drive with error and message sources, the
// second byte giving the skip count; its "ErrArray" and "MsgArray" are loaded as stored lists and
// saved again. Every failure must be a program exception; a skip count is never negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "drive/errors/errors_service.h"
#include "drive/messages/message_caption.h"
#include "drive/messages/messages_service.h"
#include "drive/ring/ring_fields.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/values/sl_string.h"
#include "tests/fuzz/started_services.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

const char kSettings[] = R"(
[D /Devices [D /Profiles [D /Drive [D /DeviceType 'Offline' /Services [A
  [D /Name 'VeskService' /Profile 'Vesk'] [D /Name 'ModuleService' /Profile 'Modules']
  [D /Name 'UnitService' /Profile 'Units'] [D /Name 'ParameterService' /Profile 'Parameters']
  [D /Name 'VariableService' /Profile 'Variables'] [D /Name 'ErrorsService' /Profile 'Errors']
  [D /Name 'MessagesService' /Profile 'Messages']]]]]
  /Vesk [D /Name 'Vesk'] /Modules [D /Name 'Modules'] /Units [D /Name 'UnitService']
  /Parameters [D /Name 'ParameterService'] /Variables [D /Name 'VariableService']
  /Errors [D /Name 'ErrorsService'] /Messages [D /Name 'MessagesService']])";

// Sources with enumerations, help texts with UPID tags and captions with placeholders.
const char kModule[] = R"(
[D /MessageSources [A
  [D /Name 'MC' /Caption 'Motion Control' /SourceID 4096 /MsgArr [A
    [D /MSGType 13 /EnumChildArray [A
      [D /Value 5 /Caption 'Following error' /HelpTextDict [D /English 'Check <UPID>01234.']]
      [D /Value 7 /Caption 'Overcurrent']]]
    [D /MSGType 13 /EnumChildArray [A [D /Value 5 /Caption 'Second five']]]
    [D /MSGType 2 /EnumChildArray [A [D /Value 8 /Caption 'Never read']]]]]
  [D /Name 'Axis' /Caption 'Axis' /SourceID 32 /MsgArr [A
    [D /MSGType 13 /EnumChildArray [A
      [D /Value 1 /Caption '#0,0,HEX,a,b# reached' /HelpTextDict [D /English '<UPID><UPID>9']]
      [D /Value 1 /Caption 'At #1,0,SCALED,1,x# and #0,0,DEC,a#']
      [D /Value 3 /Caption 'Bad #x,0,DEC,a# index']]]]]
]])";

// An offline drive whose ring services have started with the module's sources. It lives for the
// process: building it costs more than a run.
struct Stand {
  Stand() {
    MainScheduler = &scheduler;
    RegisterVeskPatterns(client);
    VeskClient = &client;
    RegisterVariableClasses(variables);
    VariableManager = &variables;
    const auto& settings = As<TSLDictionary>(settings_text.Get());
    for (int32_t i = 0; i < settings.GetCount(); ++i) {
      registry.Root().AddObject(settings.NameAt(i), settings.GetObjAtIndex(i));
    }
    manager = std::make_unique<TDeviceManager>(registry);
    manager->RegisterDeviceService("Vesk", ServiceClassOf<fuzz::TConnection>());
    manager->RegisterDeviceService("Modules", ServiceClassOf<fuzz::TModules>());
    manager->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager->RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    manager->RegisterDeviceService("ErrorsService", ServiceClassOf<TErrorsService>());
    manager->RegisterDeviceService("MessagesService", ServiceClassOf<TMessagesService>());
    TDevice& device = manager->CreateDevice("BOX1", "Drive");
    device.CreateServices();
    dynamic_cast<fuzz::TConnection&>(device.GetService("VeskService")).online = false;
    device.GetService("ParameterService").SetServiceStatus(ssStarted);  // as its start sequence
    dynamic_cast<fuzz::TModules&>(device.GetService("ModuleService"))
        .modules.push_back(&As<TSLDictionary>(module.Get()));
    device.StartupServices(nullptr);
    for (int steps = 0; scheduler.ReadyCount() > 0 && steps < 1000; ++steps) scheduler.RunStep();
    errors = &dynamic_cast<TErrorsService&>(device.GetService("ErrorsService"));
    messages = &dynamic_cast<TMessagesService&>(device.GetService("MessagesService"));
    if (errors->GetServiceStatus() != ssStarted || messages->GetServiceStatus() != ssStarted) {
      std::abort();
    }
  }

  TKxScheduler scheduler;
  TVeskClient client;
  TVariableManager variables;
  TRef<TSLObject> settings_text = test::DecodeText(kSettings);
  TRef<TSLObject> module = test::DecodeText(kModule);
  TProgramRegistry registry;
  std::unique_ptr<TDeviceManager> manager;
  TErrorsService* errors = nullptr;
  TMessagesService* messages = nullptr;
};

Stand& TheStand() {
  static Stand* stand = new Stand();
  return *stand;
}

void Replies(const std::string& data, uint8_t address_width) {
  for (const TRingKind ring : {rkMessages, rkErrors}) {
    TRingFields fields;
    for (const uint8_t sub_code : {0x01, 0x02, 0x03}) {
      fuzz::Try([&] {
        fields.ReadReply(sub_code, data, ring, address_width, false);
        fields.ReadReply(0x03, data, ring, address_width, true);
      });
      if (fields.SkipCount() < 0) std::abort();
    }
  }
}

// The entries' times and the placeholders of their strings, as the decodes take them.
void EntryParts(const TSLArray& entries) {
  for (int32_t i = 0; i < entries.GetCount(); ++i) {
    const auto* entry = dynamic_cast<const TSLDictionary*>(entries.GetObjAtIndex(i));
    if (!entry) continue;
    fuzz::Try([&] { FormatEventTime(EntryMilliseconds(*entry)); });
    std::vector<int64_t> values;
    for (int32_t n = 0; n < entry->GetCount(); ++n) {
      if (const auto* caption = dynamic_cast<const TSLString*>(entry->GetObjAtIndex(n))) {
        int32_t malformed = 0;
        ExpandMessageCaption(caption->Value(), values, nullptr, malformed);
      }
      values.push_back(n);
    }
  }
}

void ReaderResult(const std::string& text, int32_t skip) {
  TRef<TSLObject> result;
  try {
    result = test::DecodeText(text);
  } catch (const std::exception&) {
    return;
  }
  auto* dictionary = dynamic_cast<TSLDictionary*>(result.Get());
  if (!dictionary) return;
  Stand& stand = TheStand();
  if (dictionary->Exists("MsgArray")) {
    if (const auto* entries = dynamic_cast<TSLArray*>(dictionary->GetObjWithName("MsgArray"))) {
      EntryParts(*entries);
      fuzz::Try([&] { stand.errors->DecodeArray(*entries, skip); });
      fuzz::Try([&] { stand.messages->DecodeArray(*entries, skip); });
    }
  }
  const TRef<TSLDictionary> saved = MakeRef<TSLDictionary>();
  fuzz::Try([&] { stand.errors->LoadErrors(*dictionary); });
  stand.errors->SaveErrors(*saved);
  fuzz::Try([&] { stand.messages->LoadMessages(*dictionary); });
  stand.messages->SaveMessages(*saved);
  stand.messages->ClearRing();
  test::BreakCycles(result.Get());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (!BufferSegmentPool) KxCreateBufferSegmentPool();
  if (!MessagePool) KxCreateMessagePool();
  if (!MessageDispatcher) KxCreateMessageDispatcher();
  if (size < 2) return 0;
  const std::string rest(reinterpret_cast<const char*>(bytes) + 2, size - 2);
  if (bytes[0] % 2 == 0) {
    Replies(rest, static_cast<uint8_t>(bytes[1] % 9));
  } else {
    ReaderResult(rest, bytes[1] % 8);
  }
  return 0;
}
