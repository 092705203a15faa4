#!/usr/bin/env bash
# The test command: installs what is missing (as root), builds the three trees (native with
# ASan+UBSan, i686 and x86_64 Windows) and runs every tier: unit, soak and contract natively,
# contract and e2e under Wine. It also builds, without running them, what bench/run.sh
# needs of its own three trees (native Release without sanitizers, i686 and x86_64), so
# that a change that breaks the bench shows here. Every tree is built and every tier runs
# even when an earlier one failed; the exit code is non-zero when anything failed.
#
# Environment: VENNIK_JOBS (build parallelism, default nproc), VENNIK_BUILD_DIR (where the
# trees go, default build/).
set -u -o pipefail
# shellcheck source=lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"

vennik_ensure_deps "${VENNIK_TEST_PACKAGES[@]}"

JOBS=${VENNIK_JOBS:-$(nproc)}
BUILD=$VENNIK_BUILD
LOGS=$BUILD/logs
mkdir -p "$LOGS"
declare -A RESULT
failed=0 total_passed=0 total_failed=0
t_start=$SECONDS

# Whatever happens, the x86_64 tree's Wine harness goes down with this script.
trap 'for dpi in "" 144 192; do
  "$VENNIK_ROOT/scripts/wine-harness" down --build "$BUILD/x86_64" ${dpi:+--dpi $dpi} >/dev/null 2>&1
done' EXIT

step() { # step TREE WHAT command...: runs a step, logs it, records a failure
  local tree=$1 what=$2; shift 2
  local t0=$SECONDS
  vennik_say "$tree: $what"
  if "$@" 2>&1 | tee "$LOGS/$tree-$what.log"; then
    RESULT[$tree]+="$what ok ($((SECONDS - t0)) s); "
    return 0
  fi
  RESULT[$tree]+="$what FAILED ($((SECONDS - t0)) s, log: $LOGS/$tree-$what.log); "
  failed=1
  return 1
}

build_tree() { # build_tree TREE CONFIGURE [DIR TARGET...]: all of build/TREE, or those targets of DIR
  local tree=$1 configure=$2 dir=${3:-$BUILD/$1}
  local targets=("${@:4}")
  step "$tree" configure "$configure" || return 1
  # -k: build every target that can be built, so that one broken area hides nothing else.
  step "$tree" build cmake --build "$dir" -j "$JOBS" ${targets[@]+--target "${targets[@]}"} -- -k
}

run_tier() { # run_tier TREE LABELS CTEST-ARGS...
  local tree=$1 labels=$2; shift 2
  [[ -f $BUILD/$tree/CTestTestfile.cmake ]] || return 1
  step "$tree" test ctest --test-dir "$BUILD/$tree" -L "$labels" --output-on-failure \
    --timeout 600 "$@"
  local counts
  counts=$(grep -E '[0-9]+% tests passed' "$LOGS/$tree-test.log" | tail -1)
  if [[ -n $counts ]]; then
    RESULT[$tree]+="tests: $counts"
    local bad all
    read -r bad all < <(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/' <<<"$counts")
    total_failed=$((total_failed + bad))
    total_passed=$((total_passed + all - bad))
  else
    RESULT[$tree]+="tests: $(grep -m1 -E 'No tests were found' "$LOGS/$tree-test.log" || echo 'no count')"
  fi
}

build_tree native vennik_configure_native
build_tree i686 vennik_configure_i686
build_tree x86_64 vennik_configure_x86_64
# The bench's trees: built, not run (bench/run.sh runs them).
build_tree bench-native vennik_configure_bench_native "$VENNIK_BENCH_NATIVE" "${VENNIK_BENCH_NATIVE_TARGETS[@]}"
build_tree bench-i686 vennik_configure_bench_i686 "$VENNIK_BENCH_W64/i686" "${VENNIK_BENCH_I686_TARGETS[@]}"
build_tree bench-x86_64 vennik_configure_bench_x86_64 "$VENNIK_BENCH_W64/x86_64" "${VENNIK_BENCH_X86_64_TARGETS[@]}"

run_tier native 'unit|contract|soak' -j "$JOBS"
# The release zips: built (the package target) and checked, in both Windows trees.
run_tier i686 'package'
# One prefix per test run: the fixture `wine` makes it afresh and brings the desktop up.
"$VENNIK_ROOT/scripts/wine-harness" reset --build "$BUILD/x86_64" >/dev/null 2>&1
for dpi in 144 192; do
  "$VENNIK_ROOT/scripts/wine-harness" reset --build "$BUILD/x86_64" --dpi "$dpi" >/dev/null 2>&1
done
# The Windows programs share one desktop, so they run one at a time.
run_tier x86_64 'package|contract|e2e' -j 1

printf '\n==================== summary (%d s) ====================\n' $((SECONDS - t_start))
for tree in native i686 x86_64 bench-native bench-i686 bench-x86_64; do
  printf '%-12s %s\n' "$tree" "${RESULT[$tree]:-not run}"
done
echo "tests: $total_passed passed, $total_failed failed"
if ((failed)); then
  echo "RESULT: FAILED"
  exit 1
fi
echo "RESULT: all trees built, all tiers passed"
