// The script interpreter side by side with a PostScript interpreter (Ghostscript, "gs") as a
// peer: the same five small programs in both languages, timed per loop pass. Both sides count
// the processor time of their loop, so that a machine loaded by other work skews neither; the
// peer reads its own clock, so its start-up is not counted. The two sides take turns, and each
// side's figure is its fastest run, as other work on the machine only ever slows a run down. A
// table of both times and their ratio follows the benchmark output.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <string>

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

struct TProgram {
  const char* name;
  int64_t passes;
  const char* definitions;  // Global's entries, as a dictionary text
  const char* script;       // our loop; %lld is the number of passes
  const char* peer;         // the same in PostScript
};

// Enough passes for about a second of the peer's loop: its clock ticks in steps of 10 ms.
const TProgram kPrograms[] = {
    {"empty loop", 60'000'000, "[D ]", "[B 1 1 %lld [B pop ] for ]",
     "1 1 %lld { pop } for"},
    {"procedure call", 30'000'000, "[D /inc [B 1 add ] ]", "[B 0 1 1 %lld [B pop inc ] for pop ]",
     "/inc { 1 add } def 0 1 1 %lld { pop inc } for pop"},
    {"dictionary put and get", 10'000'000, "[D /d [D ] ]",
     "[B 1 1 %lld [B d exch /k exch put d /k get pop d /k del ] for ]",
     "/d 10 dict def 1 1 %lld { d exch /k exch put d /k get pop d /k undef } for"},
    {"array put and get", 15'000'000, "[D /a [A 0 0 0 0 ] ]",
     "[B 1 1 %lld [B a exch 3 exch put a 3 get pop ] for ]",
     "/a 4 array def 1 1 %lld { a exch 3 exch put a 3 get pop } for"},
    {"string concatenation", 5'000'000, "[D /s1 'abc' /s2 'defg' ]",
     "[B 1 1 %lld [B pop s1 s2 add pop ] for ]",
     "/s1 (abc) def /s2 (defg) def 1 1 %lld { pop s1 length s2 length add string "
     "dup 0 s1 putinterval dup s1 length s2 putinterval pop } for"},
};

std::string WithPasses(const char* pattern, int64_t passes) {
  char text[512];
  std::snprintf(text, sizeof text, pattern, static_cast<long long>(passes));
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

// Nanoseconds per loop pass, by program: ours and the peer's.
std::map<std::string, double> our_times;
std::map<std::string, double> peer_times;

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

// The seconds the peer reports for the same loop, or -1 when it cannot be run.
double PeerSeconds(const TProgram& program) {
  const std::string loop = WithPasses(program.peer, program.passes);
  const std::string command = "gs -q -dNODISPLAY -dNOSAFER -dBATCH -dNOPAUSE -c 'usertime " +
                              loop + " usertime exch sub =' 2>/dev/null";
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return -1;
  double milliseconds = -1;
  if (std::fscanf(pipe.get(), "%lf", &milliseconds) != 1) return -1;
  return milliseconds / 1e3;
}

// Each iteration runs our loop, then the peer's, so that both sides meet the same states of a
// busy machine; the iteration time is ours.
void BM_SideBySide(benchmark::State& state, const TProgram& program) {
  const auto system = MakeRef<TSLDictionary>();
  RegisterSystemProcedures(*system);
  const auto interpreter = MakeRef<TSLInterpreter>();
  const TRef<TSLObject> script = Decode(WithPasses(program.script, program.passes));
  double ours = std::numeric_limits<double>::infinity();
  double peer = ours;
  for (auto _ : state) {
    const double our_seconds = OurSeconds(program, *system, *interpreter, script.Get());
    const double peer_seconds = PeerSeconds(program);
    if (peer_seconds < 0) {
      state.SkipWithError("the peer (gs) cannot be run");
      return;
    }
    state.SetIterationTime(our_seconds);
    ours = std::min(ours, our_seconds);
    peer = std::min(peer, peer_seconds);
  }
  const auto passes = static_cast<double>(program.passes);
  our_times[program.name] = ours * 1e9 / passes;
  peer_times[program.name] = peer * 1e9 / passes;
  state.counters["script_ns_per_pass"] = our_times[program.name];
  state.counters["peer_ns_per_pass"] = peer_times[program.name];
}

void RegisterBenchmarks() {
  for (const TProgram& program : kPrograms) {
    benchmark::RegisterBenchmark(program.name, BM_SideBySide, program)
        ->UseManualTime()
        ->Iterations(7)
        ->Unit(benchmark::kMillisecond);
  }
}

void PrintComparison() {
  std::printf("\n%-24s %14s %14s %8s\n", "program", "script ns/pass", "peer ns/pass", "ratio");
  for (const TProgram& program : kPrograms) {
    const auto ours = our_times.find(program.name);
    const auto peer = peer_times.find(program.name);
    if (ours == our_times.end() || peer == peer_times.end()) continue;
    std::printf("%-24s %14.1f %14.1f %8.2f\n", program.name, ours->second, peer->second,
                ours->second / peer->second);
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
