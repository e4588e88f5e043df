/*
 * Routes names to storage plug-ins and holds the objects that scripts share: decoder, encoder,
 * interpreter, ID table and the system and class namespaces. GetObject, CreateObject and
 * ObjectExists take the same path: PluginOfPrefix looks for an explicit plug-in, and without one
 * the default plug-ins are asked in turn. Importing a module builds on that path and then
 * registers the dictionary it read with the context. Conversion between strings and values
 * bypasses the plug-ins and uses one text stream and reader that are reused for each call.
 */
#include "script/storage/storage_manager.h"

#include "runtime/objects/class_name.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/script_class.h"
#include "script/tasks/script_debugger_interface.h"
#include "script/text/dbg_info.h"
#include "script/tasks/script_task_factory.h"
#include "script/tasks/script_task_interface.h"
#include "script/text/script_text_decoder.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/interpreter/sl_interpreter.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/native/sl_script_class_factory.h"
#include "script/text/sl_stream_decoder.h"
#include "script/text/sl_stream_encoder.h"
#include "script/values/sl_string_stream.h"
#include "script/paths/storage_path.h"

namespace tav {

TStorageManager* StorageManager = nullptr;

TStorageManager& CurrentStorageManager() {
  if (!StorageManager) throw Exception("storage manager not created");
  return *StorageManager;
}

// The reader is built on text_stream_, so text_stream_ has to stay declared before text_reader_ in
// the class; members are initialised in the order of their declaration, not of this list.
TStorageManager::TStorageManager(const std::string& program_folder)
    : encoder_(MakeRef<TSLStreamEncoder>()),
      decoder_(CreateScriptTextDecoder()),
      system_words_(MakeRef<TSLDictionary>()),
      script_classes_(MakeRef<TSLDictionary>()),
      interpreter_(MakeRef<TSLInterpreter>()),
      search_path_{program_folder},
      text_stream_(MakeRef<TSLStringStream>()),
      text_reader_(MakeRef<TSLLookaheadStream>(text_stream_.Get())) {}

// Defined here because the header only forward-declares the task factory, and deleting it through
// unique_ptr needs the complete type.
TStorageManager::~TStorageManager() = default;

std::string TStorageManager::ClassName() const { return ClassNameOf(typeid(*this)); }

TStoragePluginInterface* TStorageManager::PluginOfPrefix(std::string& name) const {
  for (const auto& plugin : plugins_) {
    const std::string prefix = plugin->GetPrefix();
    if (name.starts_with(prefix)) {
      name = ProgramPath(name.substr(prefix.size()));
      return plugin.get();
    }
  }
  name = ProgramPath(name);
  return nullptr;
}

TRef<TSLStorageObject> TStorageManager::GetObjectForReading(const std::string& name) {
  return GetObject(name, saRead, false);
}

TRef<TSLStorageObject> TStorageManager::GetObjectWithAccess(const std::string& name,
                                                            TStorageAccess access) {
  return GetObject(name, access, false);
}

TRef<TSLStorageObject> TStorageManager::GetObject(const std::string& name, TStorageAccess access,
                                                  bool with_debug_info) {
  // A copy, because PluginOfPrefix cuts the prefix off; the error below still quotes the name as
  // the caller gave it.
  std::string path = name;
  if (TStoragePluginInterface* plugin = PluginOfPrefix(path))
    return plugin->GetObject(path, access, with_debug_info);
  for (TStoragePluginInterface* plugin : default_plugins_) {
    // The search ends at the first plug-in that has the name. If its GetObject then raises, the
    // error goes to the caller and later plug-ins are not tried.
    if (plugin->ObjectExists(path)) return plugin->GetObject(path, access, with_debug_info);
  }
  throw Exception(Format("%s.GetObject: object with name '%s' not found", ClassName(), name));
}

TRef<TSLStorageObject> TStorageManager::CreateObject(const std::string& name) {
  std::string path = name;
  if (TStoragePluginInterface* plugin = PluginOfPrefix(path)) return plugin->CreateObject(path);
  for (TStoragePluginInterface* plugin : default_plugins_) {
    // Asks whether the name can be created, not whether it exists, so a new name goes to the first
    // default plug-in that accepts it, even if a later one already holds an object of that name.
    if (plugin->CanCreateObject(path)) return plugin->CreateObject(path);
  }
  throw Exception(Format("%s.CreateObject: could not create object '%s'", ClassName(), name));
}

bool TStorageManager::ObjectExists(const std::string& name) {
  std::string path = name;
  if (TStoragePluginInterface* plugin = PluginOfPrefix(path)) return plugin->ObjectExists(path);
  for (TStoragePluginInterface* plugin : default_plugins_) {
    if (plugin->ObjectExists(path)) return true;
  }
  return false;
}

bool TStorageManager::FindFile(const std::string& name, std::string& path) const {
  const std::string file = ProgramPath(name);
  if (IsAbsolutePath(file)) {
    // For an absolute name path is set even when the file does not exist, unlike in the search
    // below, which sets it only on a hit.
    path = file;
    return FileExists(file);
  }
  // The current folder needs the separator added, while the folders of the search path already end
  // with one.
  std::vector<std::string> candidates{CurrentFolder() + "\\" + file};
  for (const std::string& folder : search_path_) candidates.push_back(folder + file);
  for (const std::string& candidate : candidates) {
    if (FileExists(candidate)) {
      path = candidate;
      return true;
    }
  }
  return false;
}

void TStorageManager::AddSearchPath(const std::string& folder) { search_path_.push_back(folder); }

void TStorageManager::AddPlugin(std::unique_ptr<TStoragePluginInterface> plugin, bool is_default) {
  // The plain pointer has to be taken before the move below empties plugin. It stays valid because
  // plugins_ owns the plug-in and removes none while the manager is in use.
  if (is_default) default_plugins_.push_back(plugin.get());
  plugins_.push_back(std::move(plugin));
}

void TStorageManager::AddSystemProcedure(const std::string& name, TSLObject* procedure) {
  system_words_->AddObject(name, procedure);
}

TRef<TSLObject> TStorageManager::WithPositions(TSLObject& value) {
  uint16_t id = 0;
  if (GetElementDebugInfo(&value) || !storage_ids_.FindData(&value, id)) return &value;
  // The storage object is a temporary that ends with this statement; the returned reference is
  // taken before that and keeps the value alive.
  return GetObject(storage_ids_.GetIDInfo(id).Name, saRead, true)->GetData();
}

// "System" and "Create" are the manager's own dictionaries, shared by all contexts, so a word
// added later shows up in existing contexts too. Only "Global" belongs to the one context.
TRef<TSLContext> TStorageManager::CreateContext() {
  const auto context = MakeRef<TSLContextImplementation>();
  context->AddNamespace("System", system_words_.Get());
  context->AddNamespace("Create", script_classes_.Get());
  context->AddNamespace("Global", MakeRef<TSLDictionary>().Get());
  return context;
}

void TStorageManager::ImportIntoContext(const std::string& name, TSLContext& context) {
  const std::string storage_name = name + ".stx";
  if (!ObjectExists(storage_name)) {
    throw Exception(
        Format("%s.ImportIntoContext: No storage object with name:%s found", ClassName(), name));
  }
  auto& script_context = As<TSLContextImplementation>(&context);
  const bool debug_mode = script_context.DebugMode();
  const TRef<TSLStorageObject> storage = GetObject(storage_name, saRead, debug_mode);
  // Not retained here, so storage has to live until the module is registered with the context.
  TSLObject* module = storage->GetData();
  if (!Is<TSLDictionary>(module)) {
    throw Exception(
        Format("%s.ImportIntoContext: %s holds no dictionary", ClassName(), storage_name));
  }
  const std::string path = ProgramPath(name);
  // "Lib\Tools" gives the namespace "Tools". Without a separator rfind returns npos, and adding 1
  // wraps to 0, so the whole name is used.
  context.RegisterNamespace(path.substr(path.rfind('\\') + 1), static_cast<TSLDictionary*>(module));
  TScriptTaskInterface* task = script_context.ScriptTask();
  TScriptDebuggerInterface* debugger = task ? task->GetDebugger() : nullptr;
  uint16_t id = 0;
  // Looks up the name the storage object reports, not storage_name, which may still carry a
  // prefix. The module must have been read before this, as reading is what registers a file's ID.
  if (debug_mode && debugger && storage_ids_.FindID(storage->GetName(), id))
    debugger->AddScript(storage_name, id);
}

void TStorageManager::SetScriptTaskFactory(std::unique_ptr<TScriptTaskFactoryInterface> factory) {
  script_task_factory_ = std::move(factory);
}

std::unique_ptr<TScriptTaskInterface> TStorageManager::CreateScriptTask() {
  if (!script_task_factory_) {
    throw Exception(
        Format("%s.CreateScriptTask: no ScriptClassFactory announced", ClassName()));
  }
  return script_task_factory_->CreateScriptTask();
}

void TStorageManager::AnnounceScriptClass(const std::string& name,
                                          TRef<TScriptClass> script_class, int32_t flag) {
  if (IsScriptClassAnnounced(name)) {
    throw Exception(Format("%s.AnnounceScriptClass: class with name '%s' already announced",
                           ClassName(), name));
  }
  script_classes_->AddObject(
      name, MakeRef<TSLScriptClassFactory>(script_class.Get(), name, flag).Get());
}

bool TStorageManager::IsScriptClassAnnounced(const std::string& name) const {
  return script_classes_->Exists(name);
}

// Shares text_stream_ with ObjectToString, so neither may be called while the other, or another
// call of itself, is still running. The stream is closed on failure as well, before the error is
// passed on.
TRef<TSLObject> TStorageManager::StringToObject(const std::string& text) {
  text_stream_->SetText(text);
  text_reader_->SetStream(text_stream_.Get());
  try {
    TRef<TSLObject> value = decoder_->Decode(*text_reader_, false);
    text_stream_->Close();
    return value;
  } catch (...) {
    text_stream_->Close();
    throw;
  }
}

std::string TStorageManager::ObjectToString(const TSLObject* object) {
  text_stream_->Rewrite();
  encoder_->Encode(*text_stream_, object);
  // Copied out before Close, so the result does not depend on what the stream does with its text
  // afterwards.
  std::string text = text_stream_->Data();
  text_stream_->Close();
  return text;
}

}  // namespace tav
