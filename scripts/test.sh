#!/usr/bin/env bash
# The test command: installs what is missing (as root), builds the three trees (native with
# ASan+UBSan, i686 and x86_64 Windows) and runs every tier: unit, soak and contract natively,
# contract and e2e under Wine. It also builds, without running them, what bench/run.sh
# needs of its own three trees (native Release without sanitizers, i686 and x86_64), so
# that a change that breaks the bench shows here. Every tree is built and every tier runs
# even when an earlier one failed; the exit code is non-zero when anything failed.
#
# Both Debians, both Wines: on Debian 12 (GCC 12, Wine 8) the same again in a Debian 13 root
# (GCC 14, Wine 10) that this command makes with debootstrap under build/roots/trixie and
# keeps; on Debian 13 the other way round, in a Debian 12 root (lib/root.sh says how).
#
# Environment: VENNIK_JOBS (build parallelism, default nproc), VENNIK_BUILD_DIR (where the
# trees go, default build/), VENNIK_WINE=8 or 10 (only that Wine's Debian: its trees on
# this machine or in its root), both (the default), or host (this machine's only),
# VENNIK_DEBIAN_MIRROR (the archive a root is made from).
set -u -o pipefail
# shellcheck source=lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"
# shellcheck source=lib/root.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/root.sh"

JOBS=${VENNIK_JOBS:-$(nproc)}
BUILD=$VENNIK_BUILD
LOGS=$BUILD/logs
t_start=$SECONDS

# Which Debians run: this machine's own trees, and a root for each other one asked for.
host_suite=$(vennik_host_suite)
wanted=()
if [[ -n ${VENNIK_IN_ROOT:-} ]]; then
  wanted=("$host_suite") # inside a root: its own trees only
else
  case ${VENNIK_WINE:-both} in
    both) wanted=(bookworm trixie) ;;
    host) wanted=("$host_suite") ;;
    *)
      suite=$(vennik_suite_of_wine "$VENNIK_WINE") ||
        vennik_die "VENNIK_WINE=$VENNIK_WINE: say 8 (Debian 12), 10 (Debian 13), both, or host (this machine's)"
      wanted=("$suite")
      ;;
  esac
fi
run_host=0 roots=()
for suite in "${wanted[@]}"; do
  if [[ $suite == "$host_suite" ]]; then run_host=1; else roots+=("$suite"); fi
done
# A machine that is neither Debian runs its own trees as well as the roots.
[[ $host_suite == bookworm || $host_suite == trixie ]] || run_host=1

packages=()
((run_host)) && packages+=("${VENNIK_TEST_PACKAGES[@]}")
((${#roots[@]})) && packages+=("${VENNIK_ROOT_HOST_PACKAGES[@]}")
vennik_ensure_deps "${packages[@]}"

mkdir -p "$LOGS"
declare -A RESULT
WHY=() # the first reason of each failure, shown first in the summary
failed=0 total_passed=0 total_failed=0

# Whatever ends this script, what it started ends with it: every process below it (a
# root's bubblewrap takes everything inside the root with it), and the x86_64 tree's Wine
# harness, whose Xvfb and wineserver run apart from it. A root's run is also ended by
# the kernel should this script be killed outright (see below).
on_exit() {
  local pids
  pids=$(vennik_descendants $$)
  # shellcheck disable=SC2086 # one pid a word
  [[ -n $pids ]] && kill $pids 2>/dev/null
  ((run_host)) || return 0
  local dpi
  for dpi in "" 144 192; do
    "$VENNIK_ROOT/scripts/wine-harness" down --build "$BUILD/x86_64" ${dpi:+--dpi $dpi} >/dev/null 2>&1
  done
}
trap on_exit EXIT
trap 'exit 130' INT TERM HUP

step() { # step TREE WHAT command...: runs a step, logs it, records a failure
  local tree=$1 what=$2; shift 2
  local t0=$SECONDS log=$LOGS/$tree-$what.log
  vennik_say "$tree: $what"
  # In the background, so that a signal to this script is handled at once, not once the
  # step is over.
  { "$@" 2>&1 | tee "$log"; exit "${PIPESTATUS[0]}"; } &
  if wait $!; then
    RESULT[$tree]+="$what ok ($((SECONDS - t0)) s); "
    return 0
  fi
  RESULT[$tree]+="$what FAILED ($((SECONDS - t0)) s, log: $log); "
  # A build says why in its first error; a test run in the names of the tests that failed.
  local first=''
  [[ $what == test ]] || first=$(grep -m1 -E '(error|Error|ERROR):' "$log" | cut -c1-200)
  [[ $what == test ]] || WHY+=("$tree: $what failed${first:+: $first}")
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
  local dir=$BUILD/$tree
  [[ -f $dir/CTestTestfile.cmake ]] || { RESULT[$tree]+="tests not run (not configured)"; return 1; }
  # A program that was not built is said once, here, and the tests that need it do not run:
  # they would only wait for windows that never come.
  local line skipped=0 skip=() unbuilt missing=()
  unbuilt=$(cd "$dir" && python3 -B "$VENNIK_ROOT/scripts/lib/unbuilt.py" "$dir" "$labels") ||
    { RESULT[$tree]+="tests not run (ctest cannot list them)"; WHY+=("$tree: ctest cannot list the tests"); failed=1; return 1; }
  while IFS= read -r line; do
    case $line in
      missing\ *)
        local program=${line#missing } tests
        tests=${program#*$'\t'} program=${program%%$'\t'*}
        WHY+=("$tree: not built: ${program#"$dir"/} (needed by ${tests//,/, })")
        missing+=("${program#"$dir"/}")
        ;;
      skip\ *)
        line=${line#skip } skipped=${line%% *} skip=(-E "${line#* }")
        ;;
    esac
  done <<<"$unbuilt"
  if ((skipped)); then
    local which="the $skipped tests that need them are"
    ((skipped == 1)) && which="the one test that needs them is"
    vennik_say "$tree: not built: ${missing[*]}; $which not run"
    failed=1
    total_failed=$((total_failed + skipped))
  fi
  local ran=0
  step "$tree" test ctest --test-dir "$dir" -L "$labels" "${skip[@]}" --output-on-failure \
    --timeout 600 --no-tests=ignore "$@" || ran=1
  local counts
  counts=$(grep -E '[0-9]+% tests passed' "$LOGS/$tree-test.log" | tail -1)
  if [[ -n $counts ]]; then
    RESULT[$tree]+="tests: $counts"
    local bad all
    read -r bad all < <(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1 \2/' <<<"$counts")
    total_failed=$((total_failed + bad))
    total_passed=$((total_passed + all - bad))
    local names
    names=$(sed -n '/The following tests FAILED/,$ s/^[[:space:]]*[0-9]\+ - \([^ ]*\).*/\1/p' "$LOGS/$tree-test.log" | paste -sd' ')
    if [[ -n $names ]]; then
      WHY+=("$tree: tests failed: $names")
    elif ((ran)); then
      WHY+=("$tree: the test run failed (log: $LOGS/$tree-test.log)")
    fi
  else
    RESULT[$tree]+="tests: $(grep -m1 -E 'No tests were found' "$LOGS/$tree-test.log" || echo 'none ran')"
    ((ran)) && WHY+=("$tree: the test run failed (log: $LOGS/$tree-test.log)")
  fi
  ((skipped)) && RESULT[$tree]+=", $skipped not run (not built)"
  return 0
}

# The run command builds Vennik without GoogleTest; the tests need it.
configure_i686() { vennik_configure_i686 -DVENNIK_REQUIRE_GOOGLETEST=ON; }
configure_x86_64() { vennik_configure_x86_64 -DVENNIK_REQUIRE_GOOGLETEST=ON; }

# This machine's trees and tiers.
host_trees() {
  build_tree native vennik_configure_native
  build_tree i686 configure_i686
  build_tree x86_64 configure_x86_64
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
}

HOST_TREES=(native i686 x86_64 bench-native bench-i686 bench-x86_64)
# What this machine is, for the summary.
platform_line() {
  local gcc wine
  gcc=$(g++ -dumpfullversion 2>/dev/null || echo '?')
  wine=$("$VENNIK_WINE_LOADER" --version 2>/dev/null | sed 's/^wine-//; s/ .*//' || true)
  echo "$(vennik_suite_name "${host_suite:-?}") (GCC $gcc, Wine ${wine:-?})"
}

if ((run_host)); then
  host_trees
fi
# The trees' results, for an outer run of this command that ran this one inside a root.
{
  echo "platform $(platform_line)"
  for tree in "${HOST_TREES[@]}"; do
    ((run_host)) && printf 'tree %s %s\n' "$tree" "${RESULT[$tree]:-not run}"
  done
  for why in "${WHY[@]}"; do printf 'why %s\n' "$why"; done
  printf 'count %d %d %d\n' "$total_passed" "$total_failed" "$failed"
} >"$BUILD/results.txt"

# The other Debians, each in its root: the root made or kept, then this command inside it,
# its trees under build/<suite>/.
declare -A ROOT_RESULT ROOT_PLATFORM ROOT_TREES
for suite in "${roots[@]}"; do
  t0=$SECONDS
  how=kept
  vennik_root_current "$suite" || how=made
  if ! step "$suite" root vennik_root_ensure "$suite"; then
    ROOT_RESULT[$suite]="FAILED to make it ($((SECONDS - t0)) s, log: $VENNIK_ROOTS/$suite.log)"
    continue
  fi
  ROOT_RESULT[$suite]="$how ($((SECONDS - t0)) s, $(du -sh --one-file-system "$(vennik_root_dir "$suite")" | cut -f1))"
  inner=$BUILD/$suite
  mkdir -p "$inner"
  rm -f "$inner/results.txt"
  vennik_say "$(vennik_suite_name "$suite"): the test command in $(vennik_root_dir "$suite") (trees: $inner)"
  t0=$SECONDS
  # Started from this shell itself, so that its end, even by SIGKILL, ends the root's run.
  # Its log is written inside, by tee: the root's bubblewrap is this shell's own child.
  vennik_root_command "$suite" env VENNIK_IN_ROOT=1 VENNIK_BUILD_DIR="$inner" VENNIK_JOBS="$JOBS" \
    bash -c 'bash scripts/test.sh 2>&1 | tee "$0"; exit "${PIPESTATUS[0]}"' "$LOGS/$suite-tests.log"
  setpriv --pdeathsig KILL "${VENNIK_ROOT_COMMAND[@]}" </dev/null &
  wait $!
  rc=$?
  ROOT_RESULT[$suite]+="; the test command inside: exit code $rc ($((SECONDS - t0)) s, log: $LOGS/$suite-tests.log)"
  if [[ ! -f $inner/results.txt ]]; then
    WHY+=("$suite: the test command in the root ended (exit code $rc) before its summary")
    failed=1
    continue
  fi
  while IFS= read -r line; do
    case $line in
      platform\ *) ROOT_PLATFORM[$suite]=${line#platform } ;;
      tree\ *) ROOT_TREES[$suite]+="${line#tree }"$'\n' ;;
      why\ *) WHY+=("$suite ${line#why }") ;;
      count\ *)
        read -r _ p f bad <<<"$line"
        total_passed=$((total_passed + p)) total_failed=$((total_failed + f))
        ((bad)) && failed=1
        ;;
    esac
  done <"$inner/results.txt"
  ((rc == 0)) || failed=1
done

printf '\n==================== summary (%d s) ====================\n' $((SECONDS - t_start))
if ((${#WHY[@]})); then
  echo "what failed, first:"
  printf '  %s\n' "${WHY[@]}"
fi
if ((run_host)); then
  echo "$(platform_line), this machine:"
  for tree in "${HOST_TREES[@]}"; do
    printf '  %-12s %s\n' "$tree" "${RESULT[$tree]:-not run}"
  done
fi
for suite in "${roots[@]}"; do
  echo "${ROOT_PLATFORM[$suite]:-$(vennik_suite_name "$suite")}, in the root $(vennik_root_dir "$suite"):"
  printf '  %-12s %s\n' root "${ROOT_RESULT[$suite]}"
  while IFS=' ' read -r tree rest; do
    [[ -n $tree ]] && printf '  %-12s %s\n' "$tree" "$rest"
  done <<<"${ROOT_TREES[$suite]:-}"
done
echo "tests: $total_passed passed, $total_failed failed"
if ((failed)); then
  echo "RESULT: FAILED"
  exit 1
fi
echo "RESULT: all trees built, all tiers passed"
