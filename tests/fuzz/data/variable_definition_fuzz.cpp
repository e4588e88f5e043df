// Fuzz target: any bytes as the script text of variable definitions, as module definitions and
// configuration files give them, with the drive's answers to their transfers. A dictionary is one
// definition, or holds them in "Variables"; its "Units" go to the drive's unit service first and
// its "Modules" (module definitions) are the drive's modules, whose "VariableArray" the variable
// service loads at its start. Each definition is loaded into a device and a user-defined variable
// of every type, whose definition goes round, whose "Texts" are taken and shown in every display
// mode, whose "HelpTextDict" gets its UPID markers resolved, and whose write and read go into a
// batch that "Replies" answers, one telegram per record. "Items" is imported as the variables of
// a configuration file's item, exported again and imported once more. Every failure must be a
// program exception, and the service must stay usable.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/patterns/vesk_pattern.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_service.h"
#include "data/config/variable_data_interface.h"
#include "data/variables/dir_item.h"
#include "data/variables/register_variable_classes.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/config/data_item.h"
#include "device/devices/device_manager.h"
#include "device/info/execute_control.h"
#include "device/properties/help_texts.h"
#include "device/services/module_service_base.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/text/script_text_decoder.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string_stream.h"
#include "tests/fuzz/started_services.h"
#include "tests/fuzz/stepping.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

const char kSettings[] = R"(
[D /Devices [D /Profiles [D /Drive [D /DeviceType 'Online' /Services [A
  [D /Name 'VeskService' /Profile 'Vesk'] [D /Name 'ModuleService' /Profile 'Modules']
  [D /Name 'UnitService' /Profile 'Units'] [D /Name 'ParameterService' /Profile 'Parameters']
  [D /Name 'VariableService' /Profile 'Variables']]]]]
  /Vesk [D /Name 'Vesk'] /Modules [D /Name 'Modules'] /Units [D /Name 'UnitService']
  /Parameters [D /Name 'ParameterService'] /Variables [D /Name 'VariableService']])";
const char* const kTypes[] = {"UInt8",    "SInt8",  "UInt16",       "SInt16",    "UInt32",
                              "SInt32",   "UInt48", "SInt48",       "Bool",      "Bool16",
                              "String",   "TavFloat", "FloatIEEE754", "EnumDir16", "EnumDir8"};
const char* const kModes[] = {"SCALED", "DEC", "HEX", "BIN"};

TRef<TSLObject> Decode(const std::string& text) {
  const TRef<TSLStreamDecoder> decoder = CreateScriptTextDecoder();
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  TSLLookaheadStream reader(stream.Get());
  return decoder->Decode(reader, false);
}

template <class TAction>
void Try(TAction action) {
  try {
    action();
  } catch (const Exception&) {
  }
}

// The texts of an array entry of the definition, where there is one.
std::vector<std::string> Strings(const TSLDictionary& definition, const std::string& key) {
  std::vector<std::string> strings;
  if (!definition.Exists(key) || !Is<TSLArray>(definition.GetObjWithName(key))) return strings;
  const auto& array = As<TSLArray>(definition.GetObjWithName(key));
  for (int32_t i = 0; i < array.GetCount(); ++i) Try([&] { strings.push_back(array.GetString(i)); });
  return strings;
}

// The variable's write and read as a batch whose records the replies answer in turn.
void Transfer(TVarItem& item, TVeskActor& actor, const TVeskConnection& connection,
              const std::vector<std::string>& replies) {
  actor.Clear();
  item.SetState(vsWriteRequested);
  item.SetState(vsReadRequested);
  Try([&] { item.AddTransfer(actor, connection); });
  actor.Reset();
  for (int32_t i = 0; i < actor.GetCount(); ++i, actor.Next()) {
    TVeskRecordHeader header;
    actor.GetData(sizeof header, &header);
    const std::string reply = i < static_cast<int32_t>(replies.size()) ? replies[i] : "";
    VeskClient->GetVeskPattern(header.PatternID).DecodeResponse(reply, actor);
  }
  actor.Reset();
  Try([&] { item.TakeResult(actor, connection); });
}

void UseDefinition(TVariableService& service, TDirItem& section, TVeskActor& actor,
                   const TVeskConnection& connection, const TSLDictionary& definition) {
  const std::vector<std::string> texts = Strings(definition, "Texts");
  const std::vector<std::string> replies = Strings(definition, "Replies");
  for (const char* type : kTypes) {
    for (const TVarKind kind : {vkDevice, vkUserDefined}) {
      TVarItem& item = section.AddVarItem("", "", kind, -1, type);
      Try([&] { item.LoadDefinition(definition); });
      Try([&] { AddHelpTexts(item.Properties(), definition); });
      TVarItem& copy = section.AddVarItem("", "", kind, -1, type);
      Try([&] { copy.LoadDefinition(*item.GetDefinition()); });
      for (const char* mode : kModes) {
        item.SetDisplayMode(mode);
        for (const std::string& text : texts) Try([&] { item.SetValueText(text); });
        item.GetValueText();
        item.GetRawText(mode);
        item.GetPropertyText(14);
      }
      item.GetKey();
      item.GetUnitText();
      Transfer(item, actor, connection, replies);
    }
  }
  service.ResolveHelpTextUPIDs();
  section.DeleteAllVariables();
}

// One step of the type on the item, run to its end.
void RunStep(TVariableService& service, TKxScheduler& scheduler, int32_t step_type,
             TDataItem& item) {
  TExecuteControl control;
  control.StepType = step_type;
  control.Item = &item;
  control.OnExecute = [&service](TExecuteControl& running) {
    try {
      service.DataInterface().Execute(running);
    } catch (const Exception&) {
      running.Repeat = false;
    }
  };
  control.Execute(nullptr);
  for (int steps = 0; steps < 1000 && (control.State() != TExecuteControl::csIdle ||
                                       control.Waiting());
       ++steps) {
    scheduler.RunStep();
  }
}

// The input's "Items" as the item of a user's section, imported, exported and imported again.
void ImportItems(TVariableService& service, TKxScheduler& scheduler, const TSLDictionary& input) {
  if (!input.Exists("Items")) return;
  TDataItem item;
  item.InitDictionary();
  item.SetName("Fuzz");
  item.Dictionary()->SetObjWithName("Items", input.GetObjWithName("Items"));
  RunStep(service, scheduler, dsImport, item);
  TDataItem exported;
  exported.InitDictionary();
  exported.SetName("Fuzz");
  RunStep(service, scheduler, dsExport, exported);
  RunStep(service, scheduler, dsImport, exported);
  for (int32_t i = 0; i < service.DataInterface().GetItemCount(); ++i) {
    TDataItem listed;
    listed.InitDictionary();
    service.DataInterface().GetItem(i, listed);
  }
}

void Run(const TSLDictionary& input) {
  TKxScheduler scheduler;
  MainScheduler = &scheduler;
  {
    TVeskClient client;
    RegisterVeskPatterns(client);
    VeskClient = &client;
    TVariableManager variables;
    RegisterVariableClasses(variables);
    VariableManager = &variables;
    TProgramRegistry settings;
    const TRef<TSLObject> decoded = Decode(kSettings);
    const auto& source = As<TSLDictionary>(decoded.Get());
    for (int32_t i = 0; i < source.GetCount(); ++i) {
      settings.Root().AddObject(source.NameAt(i), source.GetObjAtIndex(i));
    }
    TDeviceManager manager(settings);
    manager.RegisterDeviceService("Vesk", ServiceClassOf<fuzz::TConnection>());
    manager.RegisterDeviceService("Modules", ServiceClassOf<fuzz::TModules>());
    manager.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    manager.RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    manager.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
    TDevice& device = manager.CreateDevice("BOX1", "Drive");
    device.SetDeviceVar("UserName", "DEVELOPER");
    device.CreateServices();
    device.GetService("ParameterService").SetServiceStatus(ssStarted);  // as its start sequence
    auto& modules = dynamic_cast<fuzz::TModules&>(device.GetService("ModuleService"));
    if (input.Exists("Modules") && Is<TSLArray>(input.GetObjWithName("Modules"))) {
      const auto& definitions = As<TSLArray>(input.GetObjWithName("Modules"));
      for (int32_t i = 0; i < definitions.GetCount(); ++i) {
        if (Is<TSLDictionary>(definitions.GetObjAtIndex(i))) {
          modules.modules.push_back(&As<TSLDictionary>(definitions.GetObjAtIndex(i)));
        }
      }
    }
    auto& units = dynamic_cast<TUnitService&>(device.GetService("UnitService"));
    Try([&] { units.LoadUnits(input); });
    device.StartupServices(nullptr);
    fuzz::RunReady(scheduler, 1000);
    auto& service = dynamic_cast<TVariableService&>(device.GetService("VariableService"));
    auto& connection = dynamic_cast<fuzz::TConnection&>(device.GetService("VeskService"));
    TPooledActor actor("Fuzz Actor");
    ImportItems(service, scheduler, input);
    TDirItem& section = service.FindDir("100") ? *service.FindDir("100")
                                               : service.CreateDir("100", "Drive", vkDevice, 0x45);
    if (input.Exists("Variables") && Is<TSLArray>(input.GetObjWithName("Variables"))) {
      const auto& definitions = As<TSLArray>(input.GetObjWithName("Variables"));
      for (int32_t i = 0; i < definitions.GetCount(); ++i) {
        if (!Is<TSLDictionary>(definitions.GetObjAtIndex(i))) continue;
        UseDefinition(service, section, *actor, connection,
                      As<TSLDictionary>(definitions.GetObjAtIndex(i)));
      }
    } else {
      UseDefinition(service, section, *actor, connection, input);
    }
    fuzz::RunReady(scheduler, 1000);
    manager.DestroyDevice(device);
    fuzz::RunReady(scheduler, 1000);
    VariableManager = nullptr;
    VeskClient = nullptr;
  }
  MainScheduler = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!BufferSegmentPool) KxCreateBufferSegmentPool();
  if (!MessagePool) KxCreateMessagePool();
  if (!MessageDispatcher) KxCreateMessageDispatcher();
  TRef<TSLObject> value;
  try {
    value = Decode(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const Exception&) {
    return 0;
  }
  if (Is<TSLDictionary>(value.Get())) Run(As<TSLDictionary>(value.Get()));
  test::BreakCycles(value.Get());
  return 0;
}
