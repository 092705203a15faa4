#!/usr/bin/env bash
# bench/run.sh [measure.py options]: builds what the figures need and prints one table.
#
#   native tree  Release, no sanitizers: the Google Benchmark of the watcher tick and
#                the region builds on the simulated desktop
#   x86_64 tree  Vennik.exe, the bare 100 ms poller and the e2e probes, run
#                under Wine in the tree's own harness (its own prefix and display)
#   i686 tree    Vennik.exe, built for its size only
#
# Trees: $VENNIK_BENCH_NATIVE (default build/bench-native) and $VENNIK_BENCH_W64
# (default build/bench-w64, holding i686/ and x86_64/). Displays from
# $VENNIK_DISPLAY_FIRST (default 140). Build parallelism: $VENNIK_JOBS (default nproc), as
# for scripts/test.sh. Takes about thirteen minutes, four of them idle.
# --idle-only: instead of the table, only its idle lines (about six minutes).
# --rest-only: instead of the table, the start-up, a minute at rest side by side (wake-ups,
#   CPU and memory of Vennik, the pollers and a program that only waits) and 20 dialogs to
#   the mascot (about three minutes).
# --timeline N: instead of the table, follows N dialogs and says where the press delay goes.
set -euo pipefail
# shellcheck source-path=SCRIPTDIR source=../scripts/lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/wine.sh"

native=$VENNIK_BENCH_NATIVE
w64=$VENNIK_BENCH_W64
export VENNIK_DISPLAY_FIRST=${VENNIK_DISPLAY_FIRST:-140}
jobs=${VENNIK_JOBS:-$(nproc 2>/dev/null || echo 2)}

vennik_ensure_deps "${VENNIK_TEST_PACKAGES[@]}"

# The trees as scripts/lib/common.sh configures them, for the test command too, which
# builds them: what breaks here shows there first.
tree() { # tree DIR CONFIGURE: configure once, then refresh
  local dir=$1 configure=$2
  mkdir -p "$dir"
  "$configure" >"$dir/bench-configure.log" 2>&1 ||
    { cat "$dir/bench-configure.log" >&2; vennik_die "configuring $dir failed"; }
}
build() { # build DIR targets...
  local dir=$1; shift
  cmake --build "$dir" -j "$jobs" --target "$@" >"$dir/bench-build.log" 2>&1 ||
    { tail -40 "$dir/bench-build.log" >&2; vennik_die "building $* in $dir failed"; }
}

# The whole table needs all three trees; --idle-only, --rest-only, --startup-only and --timeline only
# the x86_64 one.
whole=1
for arg in "$@"; do [[ $arg == --idle-only || $arg == --rest-only || $arg == --startup-only || $arg == --timeline* ]] && whole=0; done

vennik_say "building (logs: bench-build.log in each tree)"
tree "$w64/x86_64" vennik_configure_bench_x86_64
build "$w64/x86_64" "${VENNIK_BENCH_X86_64_TARGETS[@]}"
x64=$w64/x86_64
native_args=()
if ((whole)); then
  tree "$native" vennik_configure_bench_native
  build "$native" "${VENNIK_BENCH_NATIVE_TARGETS[@]}"
  tree "$w64/i686" vennik_configure_bench_i686
  build "$w64/i686" "${VENNIK_BENCH_I686_TARGETS[@]}"

  vennik_say "native: watcher tick and region builds on the simulated desktop"
  "$native/bench/bench_native" --benchmark_min_time=0.5 --benchmark_out="$native/bench.json" \
    --benchmark_out_format=json >"$native/bench-console.log" 2>&1 ||
    { cat "$native/bench-console.log" >&2; vennik_die "the native benchmark failed"; }
  native_args=(--native "$native/bench.json")
fi

vennik_say "Wine: Vennik.exe against the bare 100 ms poller (about eight minutes)"
harness=$VENNIK_ROOT/scripts/wine-harness
"$harness" up --build "$x64" --keeper "$x64/tests/e2e/keeper.exe"
trap '"$harness" down --build "$x64" >/dev/null' EXIT
vennik_wine_init "$x64"
export VENNIK_WINE_BUILD=$x64 \
  VENNIK_EXE=$x64/app/Vennik.exe \
  VENNIK_DIALOGS=$x64/tests/e2e/dialogs.exe \
  VENNIK_PROBE=$x64/tests/e2e/winprobe.exe \
  VENNIK_E2E_OUT=$x64/bench-out
python3 -B "$VENNIK_ROOT/bench/measure.py" --poller "$x64/bench/idle_poller.exe" --tray-poller "$x64/bench/tray_poller.exe" \
  --i686 "$w64/i686/app/Vennik.exe" --observer "$x64/bench/observer.exe" \
  --accprobe "$x64/tests/e2e/accprobe.exe" \
  "${native_args[@]}" --table "$x64/bench-table.md" "$@"
echo
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), " \
  "load average $(cut -d' ' -f1-3 /proc/loadavg); $(date -u '+%Y-%m-%d %H:%M UTC')"
