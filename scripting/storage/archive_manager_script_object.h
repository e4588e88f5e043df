#pragma once

#include <cstdint>
#include <span>

#include "scripting/native/script_class_of.h"
#include "scripting/storage/handle_list.h"

namespace tav {

class TSLArchive;
class TSLArchiveEntry;

// The native object of "ArchiveManager": opens archive files (".sla", ".cln") through the
// program's archive manager, so that two openings of one file share its entries, and hands them
// to the script as handles 0, 1, 2, ... in that order, each held until the object goes. The
// script reads, adds and removes entries by name or index (0 first) and writes the whole archive,
// whose previous file stays beside it as ".bak". Entry values cross as the objects themselves.
class TArchiveManagerScriptObject {
 public:
  explicit TArchiveManagerScriptObject(const TScriptSystemSource&) {}

  static std::span<const TScriptMethod<TArchiveManagerScriptObject>> Methods();

  void GetArchive(TContextInterfaceImplementation& context);
  void GetIndexOfName(TContextInterfaceImplementation& context);
  void GetNameAtIndex(TContextInterfaceImplementation& context);
  void GetFormatAtIndex(TContextInterfaceImplementation& context);
  void GetDataAtIndex(TContextInterfaceImplementation& context);
  void GetCount(TContextInterfaceImplementation& context);
  // handle, entry name, format name, value
  void AddEntry(TContextInterfaceImplementation& context);
  void RemoveEntryWithName(TContextInterfaceImplementation& context);
  void RemoveEntryAtIndex(TContextInterfaceImplementation& context);
  void Clear(TContextInterfaceImplementation& context);
  void Write(TContextInterfaceImplementation& context);
  // handle, entry name, format name: an entry whose data the archive takes, whenever it is
  // written, from the file of that name in the folder named like the archive without extension.
  void AddLink(TContextInterfaceImplementation& context);

 private:
  TSLArchive& PopArchive(TContextInterfaceImplementation& context, const char* method) const;
  // index, then the archive's handle; an index out of range raises the archive's bounds error.
  TSLArchiveEntry& PopEntry(TContextInterfaceImplementation& context, const char* method) const;
  int32_t PopIndex(TContextInterfaceImplementation& context, const char* method) const;
  // Pops format and entry name, then the handle, and adds the entry with value; its index.
  int32_t Add(TContextInterfaceImplementation& context, const char* method, TSLObject* value,
              bool linked) const;

  THandleList archives_;
};

using TArchiveManagerScriptClass = TScriptClassOf<TArchiveManagerScriptObject>;

}  // namespace tav
