// The script interpreter side by side with two peers: a PostScript interpreter (Ghostscript,
// "gs"), with the same five small programs, and Lua 5.4 ("lua5.4"), with the empty loop, the
// procedure call and the dictionary put and get written as a Lua programmer would. Each is timed
// per loop pass. Every side counts the processor time of its loop, so that a machine loaded by
// other work skews none; a peer reads its own clock, so its start-up is not counted. The sides
// take turns, and each side's figure is the median of its runs. A table of the times and of our
// ratio to each peer follows the benchmark output.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/short_form.h"
#include "runtime/exception.h"
#include "runtime/objects/ref_obj_manager.h"
#include "script/words/register_system_procedures.h"
#include "script/text/script_text_decoder.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/composites/sl_dictionary.h"
#include "script/interpreter/sl_interpreter.h"
#include "script/text/sl_lookahead_stream.h"
#include "script/values/sl_string_stream.h"

namespace tav {
namespace {

using bench::FullCount;
using bench::FullOr;

struct TProgram {
  const char* name;
  int64_t passes;
  const char* definitions;  // Global's entries, as a dictionary text
  const char* script;       // our loop; %lld is the number of passes
  const char* postscript;   // the same in PostScript
  const char* lua;          // the same in Lua; nullptr for none
};

// Enough passes for about a second of the peer's loop: its clock ticks in steps of 10 ms.
const TProgram kPrograms[] = {
    {"empty loop", 60'000'000, "[D ]", "[B 1 1 %lld [B pop ] for ]",
     "1 1 %lld { pop } for", "for i = 1, %lld do end"},
    {"procedure call", 30'000'000, "[D /inc [B 1 add ] ]", "[B 0 1 1 %lld [B pop inc ] for pop ]",
     "/inc { 1 add } def 0 1 1 %lld { pop inc } for pop",
     "local function inc(x) return x + 1 end local v = 0 for i = 1, %lld do v = inc(v) end"},
    {"dictionary put and get", 10'000'000, "[D /d [D ] ]",
     "[B 1 1 %lld [B d exch /k exch put d /k get pop d /k del ] for ]",
     "/d 10 dict def 1 1 %lld { d exch /k exch put d /k get pop d /k undef } for",
     "local d = {} for i = 1, %lld do d.k = i local v = d.k d.k = nil end"},
    {"array put and get", 15'000'000, "[D /a [A 0 0 0 0 ] ]",
     "[B 1 1 %lld [B a exch 3 exch put a 3 get pop ] for ]",
     "/a 4 array def 1 1 %lld { a exch 3 exch put a 3 get pop } for", nullptr},
    {"string concatenation", 5'000'000, "[D /s1 'abc' /s2 'defg' ]",
     "[B 1 1 %lld [B pop s1 s2 add pop ] for ]",
     "/s1 (abc) def /s2 (defg) def 1 1 %lld { pop s1 length s2 length add string "
     "dup 0 s1 putinterval dup s1 length s2 putinterval pop } for",
     nullptr},
};

// The passes of a program's loop; a thousand in the short form.
int64_t Passes(const TProgram& program) { return FullOr<int64_t>(program.passes, 1'000); }

std::string WithPasses(const char* pattern, const TProgram& program) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, static_cast<long long>(Passes(program)));
  return text;
}

TRef<TSLObject> Decode(const std::string& text) {
  const auto stream = MakeRef<TSLStringStream>();
  stream->SetText(text);
  TSLLookaheadStream reader(stream.Get());
  return CreateScriptTextDecoder()->Decode(reader, false);
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Nanoseconds per loop pass, by program: ours and the peers'.
std::map<std::string, double> our_times;
std::map<std::string, double> postscript_times;
std::map<std::string, double> lua_times;

// The seconds our interpreter takes for the program's loop.
double OurSeconds(const TProgram& program, TSLDictionary& system, TSLInterpreter& interpreter,
                  TSLObject* script) {
  const auto context = MakeRef<TSLContextImplementation>();
  context->AddNamespace("System", &system);
  context->AddNamespace("Create", MakeRef<TSLDictionary>().Get());
  context->AddNamespace("Global", &As<TSLDictionary>(Decode(program.definitions).Get()));
  context->PushBlock(&As<TSLBlock>(script));
  const double start = ThreadSeconds();
  while (!interpreter.Run(*context)) {
  }
  const double elapsed = ThreadSeconds() - start;
  RefObjManager.ReleasePool();
  return elapsed;
}

// The seconds a peer's command prints for its loop, or -1 when it cannot be run.
double PeerSeconds(const std::string& command, double seconds_per_unit) {
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"),
                                                   pclose);
  if (!pipe) return -1;
  double units = -1;
  if (std::fscanf(pipe.get(), "%lf", &units) != 1) return -1;
  return units * seconds_per_unit;
}

double PostScriptSeconds(const TProgram& program) {
  const std::string loop = WithPasses(program.postscript, program);
  return PeerSeconds("gs -q -dNODISPLAY -dNOSAFER -dBATCH -dNOPAUSE -c 'usertime " + loop +
                         " usertime exch sub ='",
                     1e-3);
}

double LuaSeconds(const TProgram& program) {
  const std::string loop = WithPasses(program.lua, program);
  return PeerSeconds("lua5.4 -e 'local start = os.clock() " + loop +
                         " print(os.clock() - start)'",
                     1);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration runs our loop, then the peers', so that all sides meet the same states of a
// busy machine; the iteration time is ours.
void BM_SideBySide(benchmark::State& state, const TProgram& program) {
  const auto system = MakeRef<TSLDictionary>();
  RegisterSystemProcedures(*system);
  const auto interpreter = MakeRef<TSLInterpreter>();
  const TRef<TSLObject> script = Decode(WithPasses(program.script, program));
  std::vector<double> ours;
  std::vector<double> postscript;
  std::vector<double> lua;
  for (auto _ : state) {
    const double our_seconds = OurSeconds(program, *system, *interpreter, script.Get());
    const double postscript_seconds = PostScriptSeconds(program);
    const double lua_seconds = program.lua ? LuaSeconds(program) : 0;
    if (postscript_seconds < 0 || lua_seconds < 0) {
      state.SkipWithError(postscript_seconds < 0 ? "the peer gs cannot be run"
                                                 : "the peer lua5.4 cannot be run");
      return;
    }
    state.SetIterationTime(our_seconds);
    ours.push_back(our_seconds);
    postscript.push_back(postscript_seconds);
    lua.push_back(lua_seconds);
  }
  const double passes = static_cast<double>(Passes(program)) / 1e9;
  our_times[program.name] = Median(ours) / passes;
  postscript_times[program.name] = Median(postscript) / passes;
  state.counters["script_ns_per_pass"] = our_times[program.name];
  state.counters["gs_ns_per_pass"] = postscript_times[program.name];
  if (program.lua) {
    lua_times[program.name] = Median(lua) / passes;
    state.counters["lua_ns_per_pass"] = lua_times[program.name];
  }
}

void RegisterBenchmarks() {
  for (const TProgram& program : kPrograms) {
    benchmark::RegisterBenchmark(program.name, BM_SideBySide, program)
        ->UseManualTime()
        ->Iterations(FullCount(7))
        ->Unit(benchmark::kMillisecond);
  }
}

void PrintComparison() {
  std::printf("\n%-24s %10s %10s %8s %10s %8s\n", "program", "script ns", "gs ns", "ratio",
              "lua ns", "ratio");
  for (const TProgram& program : kPrograms) {
    const auto ours = our_times.find(program.name);
    const auto postscript = postscript_times.find(program.name);
    if (ours == our_times.end() || postscript == postscript_times.end()) continue;
    std::printf("%-24s %10.1f %10.1f %8.2f", program.name, ours->second, postscript->second,
                ours->second / postscript->second);
    if (const auto lua = lua_times.find(program.name); lua != lua_times.end()) {
      std::printf(" %10.1f %8.2f", lua->second, ours->second / lua->second);
    }
    std::printf("\n");
  }
}

}  // namespace
}  // namespace tav

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  tav::RegisterBenchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tav::PrintComparison();
  return 0;
}
