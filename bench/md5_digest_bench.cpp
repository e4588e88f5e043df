// MD5 throughput on 256 MiB of random bytes, beside the system's md5sum on the same bytes (one
// process per digest, read from a file in the page cache).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "bench/short_form.h"
#include "runtime/text/md5_digest.h"

namespace tav {
namespace {

// Both sizes are multiples of 8, as the 8-byte copies that fill the data need: with any other size
// the last copy would run past the end.
const size_t kBytes = bench::FullOr(size_t{256} << 20, size_t{1} << 20);

const std::string& Data() {
  // Built on the first call and then shared, so both benchmarks digest the same bytes; the fixed
  // seed repeats them in every run.
  static const std::string data = [] {
    std::string bytes(kBytes, '\0');
    std::mt19937_64 random(1321);
    for (size_t i = 0; i < kBytes; i += 8) {
      const uint64_t word = random();
      std::memcpy(bytes.data() + i, &word, 8);
    }
    return bytes;
  }();
  return data;
}

void BM_DigestUpdate(benchmark::State& state) {
  const std::string& data = Data();
  for (auto _ : state) {
    TDigestContext context;
    DigestInit(context);
    DigestUpdate(context, data.data(), data.size());
    benchmark::DoNotOptimize(DigestFinal(context));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_DigestUpdate)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_Md5sumTool(benchmark::State& state) {
  char path[] = "/tmp/md5_digest_bench_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    state.SkipWithError("no temporary file");
    return;
  }
  close(fd);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before md5sum first reads it.
  std::ofstream(path, std::ios::binary) << Data();
  const std::string command = std::string("md5sum ") + path + " >/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("md5sum failed");
  }
  unlink(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
}
// Real time is needed because the digest runs in a child process, whose work this process's own
// CPU time leaves out.
BENCHMARK(BM_Md5sumTool)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tav
