// An offline drive of 10,000 generated parameters of every kind in nested directories: the
// all-values file, the UPID list and the HTML reference written to a file, each beside a bare
// formatted write of as many lines of the same lengths to a file, in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/short_form.h"
#include "data/parameters/parameter_service.h"
#include "runtime/replace_text_file.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/support/temp_folder.h"
#include "tools/export/parameter_tree_print.h"

namespace tav {
namespace {

constexpr int32_t kParameters = 10'000;
constexpr int32_t kFirstUPID = 2'000;  // past the parts' title parameters

// Ten top directories of ten subdirectories each, their values in turn: integers with a unit,
// yes/no values, texts, enumerations and radio groups with two children each.
std::string ModuleText() {
  // These seven keys open each record type, and add writes its first seven values in the same
  // order; the type's own fields follow.
  const std::string base =
      "/UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 /UseVFlag '' ";
  std::string text =
      "[D /Units [A [D /UUID 1 /UnitName 'Position' /SICaption 'm' /SIOffset 0.0 /SIScale 1.0E-6 "
      "/MetricCaption 'mm' /MetricOffset 0.0 /MetricScale 0.001 /ImperialCaption 'in' "
      "/ImperialOffset 0.0 /ImperialScale 3.937007874015748E-5]]\n/RecordTypes [A [D:Directory " +
      base + "] [D:SInt32 " + base + "/UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0] [D:String " +
      base + "/DefValue '' /MaxSize 0] [D:Bool " + base +
      "/SetVFlag [A] /DefValue 0] [D:EnumDir16 " + base + "/DefValue 0] [D:EnumChild16 " + base +
      "/ChildValue 0] [D:RadioDir16 " + base + "/DefValue 0] [D:RadioChild " + base +
      "/SetVFlag [A] /ChildValue 0]]\n/ParameterArray [A\n";
  int32_t upid = kFirstUPID;
  // Records without a value count up from 65,536 here, clear of the value records, whose device
  // UPID is their UPID and stays below 16,400.
  int32_t directory = 0x10000;
  int32_t made = 0;
  const auto add = [&](const std::string& type, int32_t level, const std::string& fields,
                       bool value) {
    const int32_t device_upid = value ? upid : directory++;
    text += "[R @" + type + " [A " + std::to_string(upid) + " " + std::to_string(device_upid) +
            " " + std::to_string(level) + " 'P" + std::to_string(upid) + "' 127 15 '' " + fields +
            "]]\n";
    ++upid;
    ++made;
  };
  // A subdirectory takes 1 + 4 x 9 = 37 records and a full top directory 1 + 10 x 37 = 371, so 26
  // full ones make 9,646 and the 27th ends early, at exactly 10,000.
  while (made < kParameters) {
    add("Directory", 1, "", false);
    for (int32_t sub = 0; sub < 10 && made < kParameters; ++sub) {
      add("Directory", 2, "", false);
      for (int32_t i = 0; i < 20 && made < kParameters; ++i) {
        switch (i % 5) {
          case 0:
            // The fields are UUID, default, minimum and maximum: UPID 2002 gets unit 1 and the
            // default 2, within -100,000 to 100,000.
            add("SInt32", 3, "1 " + std::to_string(upid % 1000) + " -100000 100000", true);
            break;
          case 1:
            add("Bool", 3, "[A] 1", true);
            break;
          case 2:
            add("String", 3, "'text " + std::to_string(upid) + "' 16", true);
            // add has already moved upid on by one, so the text with UPID 2004 keeps 2005 to 2008
            // for these and the next record gets 2009.
            upid += 4;  // the stringlets' UPIDs
            break;
          default: {
            // Remainder 3 makes an enumeration and 4 a radio group; their default 1 matches the
            // second child, whose ChildValue is 1.
            const bool radio = i % 5 == 4;
            add(radio ? "RadioDir16" : "EnumDir16", 3, "1", true);
            for (int32_t child = 0; child < 2; ++child) {
              add(radio ? "RadioChild" : "EnumChild16", 4,
                  std::string(radio ? "[A] " : "") + std::to_string(child), false);
            }
          }
        }
      }
    }
  }
  return text + "]]\n";
}

// The runtime and an offline drive of the generated tree at its defaults, with the module and
// variable services the exports ask for.
struct Stand {
  // The storage manager comes first because the world's text reader and the StringToObject call
  // below both go through it. Defaults can be set only after LoadModule has made the nodes; they
  // give the exports values without a read from a drive.
  Stand() {
    CreateStorageManager(ProgramPath(folder.Path("")));
    device = &World().OpenDrive("DEVELOPER", "Export");
    service = &test::ParameterWorld::Parameters(*device);
    const TRef<TSLObject> module = CurrentStorageManager().StringToObject(ModuleText());
    service->LoadModule("Gen_T1_V1", As<TSLDictionary>(module.Get()));
    service->IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
    print = std::make_unique<TParameterTreePrint>(World().Devices());
    print->ReadMask = 48;
    print->TreeFlags = 15;
  }
  // Undone in reverse: the print object goes before the drive is closed, and the storage manager
  // last. The null pointer leaves the global ready for the next Stand, as each benchmark makes its
  // own.
  ~Stand() {
    print.reset();
    World().CloseDrive(*device);
    delete StorageManager;
    StorageManager = nullptr;
  }
  // One world serves every Stand and is never deleted, so its destructor does not run at program
  // exit. Its reader asks for the current storage manager on each call, because each Stand creates
  // and deletes its own.
  static test::ParameterWorld& World() {
    static test::ParameterWorld& world = *new test::ParameterWorld(
        [](const std::string& text) { return CurrentStorageManager().StringToObject(text); });
    return world;
  }
  TVariableService& Variables() const {
    return dynamic_cast<TVariableService&>(device->GetService("VariableService"));
  }

  test::TTempFolder folder;
  TDevice* device = nullptr;
  TParameterService* service = nullptr;
  std::unique_ptr<TParameterTreePrint> print;
};

// The lengths of the text's lines, without their ends.
std::vector<int> LineLengths(const std::string& text) {
  // Only text closed by CR LF counts, and an empty line gives 0: "ab", CR LF, CR LF, "c" gives 2
  // and 0, without the open rest.
  std::vector<int> lengths;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lengths.push_back(static_cast<int>(end - start));
  }
  return lengths;
}

void Report(benchmark::State& state, const std::string& text) {
  // Items are parameters, not lines, in an export and in its bare counterpart alike, so their
  // rates compare directly.
  state.counters["lines"] = static_cast<double>(LineLengths(text).size());
  state.SetItemsProcessed(state.iterations() * kParameters);
}

// As many lines of the same lengths, each one formatted write, into a file.
void BareLines(benchmark::State& state, const std::string& model, const std::string& file) {
  const std::vector<int> lengths = LineLengths(model);
  for (auto _ : state) {
    std::string text;
    for (size_t i = 0; i < lengths.size(); ++i) {
      char line[512];
      // The cap keeps digits, CR LF and the closing NUL within the buffer: 500 + 2 + 1 = 503 of
      // 512 bytes. A model line of 800 characters is thus written with 500.
      const int length = std::min(lengths[i], 500);
      std::snprintf(line, sizeof line, "%0*zu\r\n", length, i);
      text += line;
    }
    ReplaceTextFile(file, text);
  }
  Report(state, model);
}

std::string ValuesText(Stand& stand) {
  std::string text = TParameterTreePrint::ValuesFileHead();
  stand.print->ExportParameterValues(*stand.service, TParameterTreePrint::emAll, text);
  return text;
}

std::string UpidListText(Stand& stand) {
  std::string text = TParameterTreePrint::UpidListHead();
  stand.print->ExportUpidList(*stand.service, text);
  return text;
}

std::string ReferenceText(Stand& stand) {
  // HtmlReference returns its text, while the other two exports are handed a string that already
  // holds the head.
  return stand.print->HtmlReference(stand.service, &stand.Variables());
}

void BM_ValuesFile(benchmark::State& state) {
  // The stand is set up outside the loop, so an iteration times only making the text and replacing
  // the file. Report then gets a text made once more, untimed, to count its lines.
  Stand stand;
  const std::string file = stand.folder.Path("all.pvl");
  for (auto _ : state) ReplaceTextFile(file, ValuesText(stand));
  Report(state, ValuesText(stand));
}

void BM_ValuesBareLines(benchmark::State& state) {
  Stand stand;
  // The model text is made once, before the loop in BareLines, so the exporter's work stays out of
  // these times.
  BareLines(state, ValuesText(stand), stand.folder.Path("bare.pvl"));
}

void BM_UpidListFile(benchmark::State& state) {
  Stand stand;
  const std::string file = stand.folder.Path("upids.csv");
  for (auto _ : state) ReplaceTextFile(file, UpidListText(stand));
  Report(state, UpidListText(stand));
}

void BM_UpidListBareLines(benchmark::State& state) {
  Stand stand;
  BareLines(state, UpidListText(stand), stand.folder.Path("bare.csv"));
}

void BM_ReferenceFile(benchmark::State& state) {
  Stand stand;
  const std::string file = stand.folder.Path("reference.htm");
  for (auto _ : state) ReplaceTextFile(file, ReferenceText(stand));
  Report(state, ReferenceText(stand));
}

void BM_ReferenceBareLines(benchmark::State& state) {
  Stand stand;
  BareLines(state, ReferenceText(stand), stand.folder.Path("bare.htm"));
}

BENCHMARK(BM_ValuesFile)->MinTime(bench::FullMinTime(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesBareLines)->MinTime(bench::FullMinTime(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpidListFile)->MinTime(bench::FullMinTime(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UpidListBareLines)->MinTime(bench::FullMinTime(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceFile)->MinTime(bench::FullMinTime(1))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReferenceBareLines)->MinTime(bench::FullMinTime(1))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
