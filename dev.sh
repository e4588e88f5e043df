#!/usr/bin/env bash
# Builds, tests and benchmarks the program on Debian 12.
#   ./dev.sh test        build with warnings as errors and run every test, among them each
#                        benchmark once in its short form
#   ./dev.sh sanitize    build with AddressSanitizer and UBSan and run every test
#   ./dev.sh repeat [N [M]] [--load]
#                        run every test N times in a row in the plain build (50 by default) and M
#                        times under the sanitizers (20 by default), each test until its first
#                        failure; with --load, as many spinning processes as cores run meanwhile
#   ./dev.sh bench       build optimised and run every benchmark
#   ./dev.sh run [SWITCHES]
#                        build the program and start it with the switches (-NoForm, -Script:FILE, ...)
#   ./dev.sh run --sim [SWITCHES]
#                        the same with the drive simulator on COM1 for this run, which ends with it
#   ./dev.sh fuzz NAME [SECONDS]
#                        build the libFuzzer targets with clang and run tests/fuzz/*/NAME.cpp on its
#                        corpus for SECONDS (600 by default), adding what it finds to the corpus
#   ./dev.sh ci-cost     run .ci/run on fresh clones of the last commit, first with an empty
#                        compiler cache, then with the cache that run filled, and print the CPU
#                        time of each
set -euo pipefail
cd "$(dirname "$0")"

# ghostscript and lua5.4 are the peers that the script interpreter's benchmark is timed against;
# xvfb is the X server on which the window tests read what a window manager reads, and openbox the
# window manager under which they see how the windows stack.
packages=(cmake ninja-build g++ ccache lld libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev
          libxcb1-dev adwaita-icon-theme libxml2-dev xvfb openbox ghostscript lua5.4)

ensure_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
}

# Every build compiles through ccache. Paths are hashed relative to the checkout and the debug
# information names them so, so a clone in another folder reuses what this one compiled.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=true
# Sources compiled with a precompiled header are cached only if ccache may leave out of their hash
# the macros defined with it and the time stamps of the header, which the build has just written.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

configure() { # configure <dir> <cmake options...>
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER_LAUNCHER=ccache \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

build() { # build <dir> <cmake options...>
  configure "$@"
  cmake --build "$1"
}

# The program, its tests and the benchmarks, which the tests run once in their short form (`bench`
# builds them optimised and runs them in full). Line tables (-g1) name the source lines of a crash;
# the full debug information would take a third more time to compile and four times the disk.
configure_plain() {
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DTAV_WERROR=ON -DTAV_BENCH=ON
}

build_plain() { configure_plain && cmake --build build; }

# At -O1 the tests run faster under the sanitizers than unoptimised; line tables
# (-g1) are all that their reports need.
build_sanitized() {
  build build-sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
    -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTAV_WERROR=ON -DTAV_BENCH=OFF -DTAV_SANITIZE=address,undefined
}

# A build that registered no test fails rather than passing on nothing.
run_tests() { # run_tests <dir> [ctest options...]
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j "$(nproc)" "$@"
}

# The sanitizers' redzones make every frame several times larger, so walks of composites nested
# as deep as scripts may nest them need more than the usual 8 MB of stack.
run_sanitized_tests() { # run_sanitized_tests [ctest options...]
  (ulimit -s 65536 && run_tests build-sanitize "$@")
}

# ci_cost <folder> <name>: .ci/run on a fresh clone <folder>/<name>, its user and system CPU time
# printed in minutes.
ci_cost() {
  local folder=$1 name=$2 user sys wall
  git clone -q "$PWD" "$folder/$name"
  echo "$name: .ci/run in $folder/$name (log: $folder/$name.log)"
  local status=0
  /usr/bin/time -f '%U %S %e' -o "$folder/$name.time" "$folder/$name/.ci/run" \
    >"$folder/$name.log" 2>&1 || status=$?
  read -r user sys wall < <(tail -n 1 "$folder/$name.time")
  # awk keeps the name "system" for its own function.
  awk -v name="$name" -v user="$user" -v sys="$sys" -v wall="$wall" 'BEGIN {
    printf "%s: %.1f CPU-minutes (user %.1f, system %.1f), %.1f minutes of wall time\n", name,
           (user + sys) / 60, user / 60, sys / 60, wall / 60 }'
  if [ "$status" -ne 0 ]; then
    echo "$name: .ci/run failed with status $status" >&2
    return 1
  fi
  rm -rf "${folder:?}/$name"
}

load_pids=()
start_load() { # keeps every core busy until the script ends
  for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    load_pids+=($!)
  done
  trap 'kill "${load_pids[@]}"' EXIT
}

# Runs tavcmdr with COM1 led to the drive simulator, which ends with it. The run's per-user data
# folder is one of its own, whose view settings hold only that port, so that the user's settings
# stay as they are; it goes at the end unless the run left files in it.
run_with_simulator() {
  local data mapping status=0
  coproc SIM { exec build/tests/sim/drive_sim/drive_sim; }
  local sim_pid=$SIM_PID
  trap 'kill "$sim_pid" 2>/dev/null' EXIT
  { read -r -t 60 _ && read -r -t 60 mapping; } <&"${SIM[0]}" ||
    { echo "dev.sh: the drive simulator did not start" >&2; exit 1; }
  data=$(mktemp -d)
  local vendor=app/dist/Archives/Config.sla/VendorInfo.stx
  local folder
  folder="$data/Tavrio/$(sed -n "s/.*\/ProgramName '\(.*\)'.*/\1/p" $vendor) - $(
    sed -n "s/.*\/ProgramVersion '\(.*\)'.*/\1/p" $vendor)"
  mkdir -p "$folder"
  echo "[D $mapping ]" >"$folder/ViewConfig.ini"
  XDG_DATA_HOME=$data build/program/tavcmdr "$@" || status=$?
  kill "$sim_pid" 2>/dev/null || true
  wait "$sim_pid" 2>/dev/null || true
  trap - EXIT
  if [ -n "$(find "$data" -type f ! -name ViewConfig.ini -print -quit)" ]; then
    echo "dev.sh: the files of this run are kept in $data" >&2
  else
    rm -rf "$data"
  fi
  exit "$status"
}

case "${1:-test}" in
  test)
    ensure_packages
    build_plain
    run_tests build ;;
  sanitize)
    ensure_packages
    build_sanitized
    run_sanitized_tests ;;
  repeat)
    shift
    load=false
    passes=()
    for arg in "$@"; do
      case $arg in
        --load) load=true ;;
        *[!0-9]* | '') echo "usage: $0 repeat [N [M]] [--load]" >&2; exit 2 ;;
        *) passes+=("$arg") ;;
      esac
    done
    ensure_packages
    build_plain
    build_sanitized
    $load && start_load
    run_tests build --repeat until-fail:"${passes[0]:-50}"
    run_sanitized_tests --repeat until-fail:"${passes[1]:-20}" ;;
  bench)
    ensure_packages
    build build-release -DCMAKE_BUILD_TYPE=Release
    for b in build-release/bench/bench_*; do "$b"; done ;;
  run)
    ensure_packages
    shift
    targets=(tavcmdr)
    [ "${1:-}" = --sim ] && targets+=(drive_sim)
    configure_plain
    cmake --build build --target "${targets[@]}"
    if [ "${1:-}" = --sim ]; then
      shift
      run_with_simulator "$@"
    fi
    exec build/program/tavcmdr "$@" ;;
  fuzz)
    packages+=(clang)
    ensure_packages
    name=${2:?usage: $0 fuzz NAME [SECONDS]}
    target_source=$(find tests/fuzz -name "$name.cpp" -print -quit)
    folder=$(dirname "${target_source:?no fuzz target $name in tests/fuzz}")
    CC=clang CXX=clang++ build build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAV_FUZZ=ON \
      -DTAV_SANITIZE=address,undefined
    mkdir -p "$folder/corpus/$name"
    dict=()
    [ -f "$folder/$name.dict" ] && dict=(-dict="$folder/$name.dict")
    "build-fuzz/tests/fuzz/$name" -max_total_time="${3:-600}" -print_final_stats=1 "${dict[@]}" \
      "$folder/corpus/$name" ;;
  ci-cost)
    packages+=(git time)
    ensure_packages
    folder=$(mktemp -d)
    # A cache folder of its own, empty at first, so that the shared cache stays as it is.
    export CCACHE_DIR=$folder/ccache
    ci_cost "$folder" cold
    ci_cost "$folder" warm
    rm -rf "$folder" ;;
  *)
    echo "usage: $0 [test|sanitize|repeat [N [M]] [--load]|bench|run [--sim] [SWITCHES]" \
         "|fuzz NAME [SECONDS]|ci-cost]" >&2
    exit 2 ;;
esac
