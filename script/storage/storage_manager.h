#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/objects/ref_obj.h"
#include "script/paths/program_path.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/sl_storage_object.h"
#include "script/text/storage_format.h"
#include "script/storage/storage_id_manager.h"
#include "script/storage/storage_plugin_interface.h"

namespace tav {

class TScriptClass;
class TScriptTaskFactoryInterface;
class TScriptTaskInterface;
class TSLContext;
class TSLContextImplementation;
class TSLInterpreter;
class TSLLookaheadStream;
class TSLStreamDecoder;
class TSLStreamEncoder;
class TSLStringStream;

// Loads and saves script values by name through its storage plug-ins, finds files along its
// search path, and holds the program's one decoder and encoder of script text, its table of
// storage IDs, its interpreter and the namespaces every script starts with. Names are program
// paths; "/" counts as a separator as "\" does.
//
// A name that starts with a plug-in's prefix (letter case counting) goes to that plug-in alone;
// any other name goes whole to the first default plug-in, in the order they were added, that
// has it (or, to create it, can create it). GUI thread only.
//
// Loading and saving a value, for example a script in an archive:
//   TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectForReading(
//       "archive://T\\a.stx");
//   TSLObject* value = stored->GetData();  // held by stored; retain it to keep it longer
//
//   TRef<TSLStorageObject> target = CurrentStorageManager().CreateObject("archive://T\\a.stx");
//   target->SetData(value);
//   target->Write();  // raises on failure; the stored file then stays as it was
class TStorageManager {
 public:
  // The search path starts with program_folder (a program path ending with "\").
  explicit TStorageManager(const std::string& program_folder = tav::ProgramFolder());
  ~TStorageManager();
  TStorageManager(const TStorageManager&) = delete;
  TStorageManager& operator=(const TStorageManager&) = delete;

  // GetObject(name, saRead, false).
  TRef<TSLStorageObject> GetObjectForReading(const std::string& name);
  TRef<TSLStorageObject> GetObjectWithAccess(const std::string& name, TStorageAccess access);
  // The storage object, read, so that GetData gives its value; with_debug_info keeps the
  // positions of the script text in the value. No plug-in has the name: "<class>.GetObject:
  // object with name '<name>' not found"; the plug-in's own errors (a file that is no script
  // text, an archive that is cut short) pass through and name the file.
  TRef<TSLStorageObject> GetObject(const std::string& name, TStorageAccess access,
                                   bool with_debug_info);
  // The value with the positions of its script text: itself when it has them or no storage ID
  // names it as its last decoded value, else that storage's value read anew with them.
  TRef<TSLObject> WithPositions(TSLObject& value);
  // A storage object, new or on an existing name, to be given a value with SetData and written
  // with Write (format ascii unless SetFormat(sfEASCII) is called first); nothing is written
  // before Write. No plug-in can create it: "<class>.CreateObject: could not create object
  // '<name>'".
  TRef<TSLStorageObject> CreateObject(const std::string& name);
  bool ObjectExists(const std::string& name);

  // An absolute name as it is; else the first existing file of the current folder and the
  // search path's folders followed by name. False, path unchanged, when there is none.
  bool FindFile(const std::string& name, std::string& path) const;
  // Appends a folder (a program path ending with "\").
  void AddSearchPath(const std::string& folder);
  const std::vector<std::string>& SearchPath() const { return search_path_; }
  // The folder of the program, the first of the search path.
  const std::string& ProgramFolder() const { return search_path_.front(); }

  void AddPlugin(std::unique_ptr<TStoragePluginInterface> plugin, bool is_default);
  // A built-in word of the namespace "System"; a name already there raises.
  void AddSystemProcedure(const std::string& name, TSLObject* procedure);
  TSLDictionary& SystemWords() const { return *system_words_; }
  // Adds a factory of the class under name to the namespace "Create"; a name already there
  // raises "<class>.AnnounceScriptClass: class with name '<name>' already announced".
  void AnnounceScriptClass(const std::string& name, TRef<TScriptClass> script_class,
                           int32_t flag);
  bool IsScriptClassAnnounced(const std::string& name) const;

  // The value the text starts with, or nullptr for a text without one.
  TRef<TSLObject> StringToObject(const std::string& text);
  std::string ObjectToString(const TSLObject* object);

  // A new context with the namespaces "System", "Create" and a new empty "Global", in this
  // order, on its dictionary stack.
  TRef<TSLContext> CreateContext();
  // Makes the value of the storage object "<name>.stx", a dictionary, the context's namespace
  // named by the last part of name, without pushing it on the dictionary stack. A module that is
  // not there raises "<class>.ImportIntoContext: No storage object with name:<name> found",
  // one that holds something else "<class>.ImportIntoContext: <name>.stx holds no dictionary".
  // In the context's debug mode the module keeps its positions and the debugger of the
  // context's script task is told of it.
  void ImportIntoContext(const std::string& name, TSLContext& context);
  // The script classes by name, the namespace "Create".
  TSLDictionary& ScriptClasses() const { return *script_classes_; }
  // The interpreter that runs every context.
  TSLInterpreter& Interpreter() const { return *interpreter_; }
  void SetScriptTaskFactory(std::unique_ptr<TScriptTaskFactoryInterface> factory);
  // Without a factory: "<class>.CreateScriptTask: no ScriptClassFactory announced".
  std::unique_ptr<TScriptTaskInterface> CreateScriptTask();

  TSLStreamDecoder& Decoder() const { return *decoder_; }
  TSLStreamEncoder& Encoder() const { return *encoder_; }
  TStorageIDManager& StorageIDs() { return storage_ids_; }

 private:
  // The plug-in whose prefix starts name, which is cut to the rest; nullptr for none.
  TStoragePluginInterface* PluginOfPrefix(std::string& name) const;
  std::string ClassName() const;

  TRef<TSLStreamEncoder> encoder_;
  TRef<TSLStreamDecoder> decoder_;
  TRef<TSLDictionary> system_words_;
  TRef<TSLDictionary> script_classes_;
  TRef<TSLInterpreter> interpreter_;
  std::unique_ptr<TScriptTaskFactoryInterface> script_task_factory_;
  std::vector<std::string> search_path_;
  std::vector<TStoragePluginInterface*> default_plugins_;
  std::vector<std::unique_ptr<TStoragePluginInterface>> plugins_;
  TStorageIDManager storage_ids_;
  TRef<TSLStringStream> text_stream_;
  TRef<TSLLookaheadStream> text_reader_;
};

// The program's storage manager, nullptr until the start-up code creates it.
extern TStorageManager* StorageManager;
// The program's storage manager; raises "storage manager not created" before there is one.
TStorageManager& CurrentStorageManager();

}  // namespace tav
