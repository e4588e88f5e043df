// Fuzz target: script text as the "Data" of a stored command table, read into eight entries over
// a motion-command list with a known and the Custom command. Every failure must be a program
// exception or a reported element; each defined entry then has the values of its command, and
// writing the entries and reading them back gives the same images.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "drive/command_table/command_table_array.h"
#include "drive/control_panel/motion_cmd_catalogue.h"
#include "script/composites/sl_dictionary.h"
#include "tests/fuzz/try.h"
#include "tests/script/script_text_support.h"
#include "tests/slfmt/break_cycles.h"

namespace {

using namespace tav;

const char kMotionCommands[] =
    "FILETYPE;MOTIONCMDLIST\nFORMATVERSION;7\nFuzz list\n"
    "Category:Motion;Panel;CmdTab;NoSequence;MasterID;SubID;Name;"
    "Par1Name;Par1AltName;Par1Unit;Par1Offset;Par1Type;Par1Default;Par1Display;Par1Kind;"
    "Par2Name;Par2AltName;Par2Unit;Par2Offset;Par2Type;Par2Default;Par2Display;Par2Kind\n"
    "X;X;X;;2;1;Write Parameter;UPID;;0;2;SINT16;0;DEC;UPID;Value;;0;4;UINT32;0;HEX;\n";

constexpr size_t kEntries = 8;

void Check(bool condition) {
  if (!condition) std::abort();
}

TCommandTableEntries Entries() {
  TCommandTableEntries entries;
  for (size_t i = 0; i < kEntries; ++i) entries.push_back(std::make_unique<TCommandTableEntry>());
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static TMotionCmdCatalogue* const catalogue = [] {
    auto* loaded = new TMotionCmdCatalogue;
    loaded->LoadFromText(kMotionCommands, [](int32_t) { return std::nullopt; });
    return loaded;
  }();
  const TCommandTableArray::TFindCommand find = [](int32_t master, int32_t sub) {
    const TMotionCmd* command = catalogue->FindMotionCmd(master, sub);
    return command ? command : catalogue->CustomCommand();
  };
  const auto ignore = [](const std::string&) {};

  TRef<TSLObject> stored;
  fuzz::Try([&] { stored = test::DecodeText(std::string(reinterpret_cast<const char*>(data), size)); });
  auto* dictionary = dynamic_cast<TSLDictionary*>(stored.Get());
  TCommandTableEntries entries = Entries();
  if (dictionary) fuzz::Try([&] { TCommandTableArray::Read(*dictionary, entries, find, ignore); });
  for (const auto& entry : entries) {
    if (!entry->EntryDefined) continue;
    Check(entry->MotionCmd != nullptr);
    Check(static_cast<int32_t>(entry->ParValues.size()) == entry->MotionCmd->ParameterCount());
    Check(entry->GetImage().size() == TCommandTableEntry::kImageSize);
    entry->GetTextBlock(1);
  }

  const TRef<TSLDictionary> entry_template = TCommandTableArray::MakeEntryTemplate();
  TSLDictionary written;
  TCommandTableArray::Write(entries, *entry_template, written);
  TCommandTableEntries copy = Entries();
  TCommandTableArray::Read(written, copy, find, [](const std::string&) { std::abort(); });
  for (size_t i = 0; i < kEntries; ++i) {
    Check(copy[i]->EntryDefined == entries[i]->EntryDefined);
    if (entries[i]->EntryDefined) Check(copy[i]->GetImage() == entries[i]->GetImage());
  }
  test::BreakCycles(stored.Get());
  written.Clear();
  return 0;
}
