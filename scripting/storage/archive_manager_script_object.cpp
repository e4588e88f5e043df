/*
 * Gives a script access to archives through integer handles. GetArchive enters an archive in
 * archives_ and pushes its handle, and the other methods pop that handle last, from below their
 * other arguments, to get the archive back. Values cross between script objects and integers with
 * the help of the interpreter, so GetDataAtIndex and AddEntry run in two entries told apart by the
 * call state. AddEntry and AddLink share Add, which builds the entry.
 */
#include "scripting/storage/archive_manager_script_object.h"

#include <array>
#include <limits>
#include <string>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "script/storage/archive_manager.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_entry.h"
#include "script/text/storage_format.h"
#include "scripting/storage/object_crossing.h"

namespace tav {

namespace {

using TObject = TArchiveManagerScriptObject;

constexpr std::array<TScriptMethod<TObject>, 12> kMethods = {{
    {"GetArchive", &TObject::GetArchive},
    {"GetIndexOfName", &TObject::GetIndexOfName},
    {"GetNameAtIndex", &TObject::GetNameAtIndex},
    {"GetFormatAtIndex", &TObject::GetFormatAtIndex},
    {"GetDataAtIndex", &TObject::GetDataAtIndex},
    {"GetCount", &TObject::GetCount},
    {"AddEntry", &TObject::AddEntry},
    {"RemoveEntryWithName", &TObject::RemoveEntryWithName},
    {"RemoveEntryAtIndex", &TObject::RemoveEntryAtIndex},
    {"Clear", &TObject::Clear},
    {"Write", &TObject::Write},
    {"AddLink", &TObject::AddLink},
}};

// Puts the script's name for the class before the method, so that errors name the call as the
// script wrote it.
std::string MethodName(const char* method) { return std::string("ArchiveManager.") + method; }

}  // namespace

std::span<const TScriptMethod<TObject>> TArchiveManagerScriptObject::Methods() { return kMethods; }

TSLArchive& TArchiveManagerScriptObject::PopArchive(TContextInterfaceImplementation& context,
                                                    const char* method) const {
  return archives_.Pop<TSLArchive>(context, MethodName(method));
}

// The limits are those of int32_t, so the cast loses nothing of a value within them. A negative
// index is not refused here but handed on to the archive.
int32_t TArchiveManagerScriptObject::PopIndex(TContextInterfaceImplementation& context,
                                              const char* method) const {
  return static_cast<int32_t>(PopInRange(context, MethodName(method).c_str(),
                                         std::numeric_limits<int32_t>::min(),
                                         std::numeric_limits<int32_t>::max()));
}

TSLArchiveEntry& TArchiveManagerScriptObject::PopEntry(TContextInterfaceImplementation& context,
                                                       const char* method) const {
  // The index lies above the archive's handle, so it is popped in a statement of its own; within
  // one expression the order of the two pops would be easy to get wrong.
  const int32_t index = PopIndex(context, method);
  return *PopArchive(context, method).GetEntryAtIndex(index);
}

void TArchiveManagerScriptObject::GetArchive(TContextInterfaceImplementation& context) {
  StrToStorageAccess(context.PopString());  // an archive opens for either; the text must be one
  // The access text was on top, so the script passes the name first and the access second. The
  // reference holds the archive until archives_ has taken it.
  const TRef<TSLArchive> archive = ArchiveManager.GetArchive(context.PopString());
  context.PushInteger(archives_.Add(archive.Get()));
}

void TArchiveManagerScriptObject::GetIndexOfName(TContextInterfaceImplementation& context) {
  const std::string name = context.PopString();
  context.PushInteger(PopArchive(context, "GetIndexOfName").GetIndexOfName(name));
}

void TArchiveManagerScriptObject::GetNameAtIndex(TContextInterfaceImplementation& context) {
  context.PushString(PopEntry(context, "GetNameAtIndex").GetName());
}

void TArchiveManagerScriptObject::GetFormatAtIndex(TContextInterfaceImplementation& context) {
  context.PushString(StorageFormatToStr(PopEntry(context, "GetFormatAtIndex").GetFormat()));
}

void TArchiveManagerScriptObject::GetDataAtIndex(TContextInterfaceImplementation& context) {
  // On the re-entry the handle and the index are already popped, so the call must end here and not
  // look the entry up again.
  if (context.GetCallState() != 0) return EndIntToObj(context);
  TSLArchiveEntry& entry = PopEntry(context, "GetDataAtIndex");
  TSLObject* value = entry.GetData();
  // Checked before the conversion starts, so an entry without a value raises with its name.
  if (!value) {
    throw Exception(
        Format("%s: entry '%s' holds no value", MethodName("GetDataAtIndex"), entry.GetName()));
  }
  PushIntToObj(context, value);
}

void TArchiveManagerScriptObject::GetCount(TContextInterfaceImplementation& context) {
  context.PushInteger(PopArchive(context, "GetCount").GetCount());
}

void TArchiveManagerScriptObject::AddEntry(TContextInterfaceImplementation& context) {
  // The value is on top of the stack as an object. The first entry has the interpreter run
  // "objtoint" on it and returns, leaving the other arguments where they are; the re-entry finds
  // the integer there.
  if (context.GetCallState() == 0) {
    context.SetCallState(1);
    context.ExecuteWord("objtoint");
    return;
  }
  // Reset before the pops, which may raise; otherwise the next AddEntry would take its first entry
  // for a re-entry and skip the conversion.
  context.SetCallState(0);
  // The reference keeps the object alive until Add has handed it to the entry.
  const TRef<TSLObject> value = PopObjToInt(context);
  context.PushInteger(Add(context, "AddEntry", value.Get(), false));
}

void TArchiveManagerScriptObject::RemoveEntryWithName(TContextInterfaceImplementation& context) {
  const std::string name = context.PopString();
  PopArchive(context, "RemoveEntryWithName").RemoveEntryWithName(name);
}

void TArchiveManagerScriptObject::RemoveEntryAtIndex(TContextInterfaceImplementation& context) {
  // Popped before the handle, as in PopEntry.
  const int32_t index = PopIndex(context, "RemoveEntryAtIndex");
  PopArchive(context, "RemoveEntryAtIndex").RemoveEntryAtIndex(index);
}

void TArchiveManagerScriptObject::Clear(TContextInterfaceImplementation& context) {
  PopArchive(context, "Clear").Clear();
}

void TArchiveManagerScriptObject::Write(TContextInterfaceImplementation& context) {
  PopArchive(context, "Write").Write();
}

void TArchiveManagerScriptObject::AddLink(TContextInterfaceImplementation& context) {
  // A link carries no value, so there is nothing to convert and one entry is enough.
  context.PushInteger(Add(context, "AddLink", nullptr, true));
}

// Pops format, name and handle in that order, so the script passes the handle first, then the name
// and the format; for AddEntry the value comes last and is already popped by the caller.
int32_t TArchiveManagerScriptObject::Add(TContextInterfaceImplementation& context,
                                         const char* method, TSLObject* value,
                                         bool linked) const {
  // An unknown format has to fail here, before an entry exists, so that the archive stays
  // unchanged.
  const TStorageFormat format = StrToStorageFormat(context.PopString());
  const std::string name = context.PopString();
  TSLArchive& archive = PopArchive(context, method);
  const auto entry = MakeRef<TSLArchiveEntry>(archive, name);
  entry->SetFormat(format);
  entry->SetData(value);
  entry->SetLinked(linked);
  // Added only when format, data and link flag are set, so the archive receives a finished entry.
  archive.AddEntry(entry.Get());
  // The index of the last entry: with a count of 4 after adding, the script gets 3.
  return archive.GetCount() - 1;
}

}  // namespace tav
