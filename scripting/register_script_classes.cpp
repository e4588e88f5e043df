/*
 * Makes the native script classes known to the storage manager under the names that scripts use.
 * RegisterScriptClasses runs through them in a fixed order, and for each one Announce builds the
 * class object from the system source and hands it over with its name.
 */
#include "scripting/register_script_classes.h"

#include <string>

#include "script/storage/storage_manager.h"
#include "scripting/devices/device_script_object.h"
#include "scripting/dialogs/file_dialog_script_object.h"
#include "scripting/dialogs/form_script_object.h"
#include "scripting/events/event_dispatcher_script_object.h"
#include "scripting/logs/log_file_script_object.h"
#include "scripting/logs/log_memo_script_object.h"
#include "scripting/ports/can_port_script_object.h"
#include "scripting/ports/comm_script_object.h"
#include "scripting/ports/eth_port_script_object.h"
#include "scripting/printing/print_script_object.h"
#include "scripting/services/module_service_script_object.h"
#include "scripting/services/parameter_service_script_object.h"
#include "scripting/services/unit_script_object.h"
#include "scripting/storage/archive_manager_script_object.h"
#include "scripting/storage/storage_object_manager_script_object.h"
#include "scripting/timers/tick_timer.h"
#include "scripting/vesk/vesk_block_reader.h"
#include "scripting/vesk/vesk_block_writer.h"
#include "scripting/vesk/vesk_interface_script_object.h"

namespace tav {

namespace {

// TClass appears in no parameter, so each call must name it; it has to be constructible from the
// system source.
template <class TClass>
void Announce(TStorageManager& storage, const std::string& name,
              const TScriptSystemSource& system) {
  // Nothing here keeps the new class object, so its lifetime rests with the storage manager.
  storage.AnnounceScriptClass(name, MakeRef<TClass>(system), 1);
}

}  // namespace

// The order of the calls is the order of announcement, so a new class goes in at its place.
// Nothing is caught here: an exception from one call skips those after it.
void RegisterScriptClasses(TStorageManager& storage, const TScriptSystemSource& system) {
  // The classes of the list that exist so far, each at its place.
  Announce<TArchiveManagerScriptClass>(storage, "ArchiveManager", system);
  // Only the string reaches the storage manager as the name, and it can differ from the C++
  // type's.
  Announce<TVeskFlashBlkRdScriptClass>(storage, "FlashBlockReader", system);
  Announce<TVeskBlkRdScriptClass>(storage, "BlockReader", system);
  Announce<TVeskBlkWrScriptClass>(storage, "BlockWriter", system);
  Announce<TCommScriptClass>(storage, "Comm", system);
  // This class and the next share the method table of TFramePortScriptObject, so a change there
  // reaches both.
  Announce<TCANPortScriptClass>(storage, "CANComPort", system);
  Announce<TETHPortScriptClass>(storage, "ETHComPort", system);
  Announce<TDeviceScriptClass>(storage, "Device", system);
  Announce<TFileDlgScriptClass>(storage, "FileDialog", system);
  Announce<TFormScriptClass>(storage, "Form", system);
  Announce<TLogFileScriptClass>(storage, "LogFile", system);
  Announce<TLogMemoScriptClass>(storage, "LogMemo", system);
  Announce<TParameterServiceScriptClass>(storage, "ParameterService", system);
  Announce<TModuleServiceScriptClass>(storage, "ModuleService", system);
  Announce<TStorageObjectManagerScriptClass>(storage, "StorageObjectManager", system);
  Announce<TTimerScriptClass>(storage, "Timer", system);
  Announce<TVeskScriptClass>(storage, "VeskInterface", system);
  Announce<TUnitScriptClass>(storage, "UnitService", system);
  Announce<TEventDispatcherScriptClass>(storage, "EventDispatcher", system);
  Announce<TPrintScriptClass>(storage, "PrintService", system);
}

}  // namespace tav
