#!/usr/bin/env bash
# e2e-stress.sh N: runs the Wine tier (ctest -L e2e in the x86_64 tree, its harness made
# afresh each time, as scripts/test.sh does) N times in a row while two busy processes
# load both cores, and prints each run's time, the load average meanwhile and each
# failure with its test and message. Exit code 1 when any run failed.
#
# Environment: VENNIK_BUILD_DIR (where the trees are, default build/), VENNIK_JOBS (build
# parallelism). The run logs go to build/x86_64/stress/, with the programs' output and the
# screenshots of each failed run.
set -u -o pipefail
# shellcheck source=lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"

runs=${1:-}
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "usage: e2e-stress.sh N (runs of the Wine tier)" >&2; exit 2; }
TREE=$VENNIK_BUILD/x86_64
OUT=$TREE/stress
HARNESS=$VENNIK_ROOT/scripts/wine-harness

vennik_say "building the x86_64 tree"
vennik_configure_x86_64 >/dev/null || vennik_die "configuring $TREE failed"
cmake --build "$TREE" -j "${VENNIK_JOBS:-$(nproc)}" >"$OUT.build.log" 2>&1 ||
  { tail -30 "$OUT.build.log" >&2; vennik_die "building $TREE failed"; }
rm -rf "$OUT"
mkdir -p "$OUT"

# The load: two processes that only spin, one per core of this machine's two; and a
# sampler of the load average. All three are this script's own and end with it.
busy=()
for _ in 1 2; do
  bash -c 'while :; do :; done' &
  busy+=($!)
done
(while :; do cut -d' ' -f1 /proc/loadavg; sleep 5; done) >"$OUT/loadavg" &
sampler=$!
# shellcheck disable=SC2064 # the pids are known now
trap "kill ${busy[*]} $sampler 2>/dev/null; \"$HARNESS\" down --build \"$TREE\" >/dev/null 2>&1" EXIT
trap 'exit 130' INT TERM

failed_runs=0
times=()
for ((run = 1; run <= runs; run++)); do
  log=$OUT/run-$run.log
  junit=$OUT/run-$run.xml
  from=$(wc -l <"$OUT/loadavg")
  t0=$SECONDS
  "$HARNESS" reset --build "$TREE" >/dev/null 2>&1
  rm -rf "$TREE/tests/e2e/out"
  ctest --test-dir "$TREE" -L e2e -j 1 --output-on-failure --timeout 600 --output-junit "$junit" >"$log" 2>&1
  rc=$?
  took=$((SECONDS - t0))
  times+=("$took")
  load=$(tail -n +"$((from + 1))" "$OUT/loadavg" | sort -n | awk '{a[NR]=$1; s+=$1} END {
    if (NR) printf "%.1f to %.1f, mean %.1f", a[1], a[NR], s / NR; else printf "not sampled" }')
  if ((rc == 0)); then
    echo "run $run/$runs: passed in $took s (load average $load)"
  else
    failed_runs=$((failed_runs + 1))
    # The next run writes over the programs' output and the screenshots: a failed run's
    # are kept beside its log.
    rm -rf "$OUT/run-$run-out"
    cp -r "$TREE/tests/e2e/out" "$OUT/run-$run-out" 2>/dev/null
    echo "run $run/$runs: FAILED in $took s (load average $load); log: $log, the programs' output and" \
      "screenshots: $OUT/run-$run-out"
    python3 - "$junit" "$log" <<'PY'
import re
import sys
import xml.etree.ElementTree as ET

junit, log = sys.argv[1:]
try:
    cases = ET.parse(junit).getroot().iter("testcase")
except (OSError, ET.ParseError) as e:
    print(f"  (no test report: {e}; see {log})")
    sys.exit()
for case in cases:
    if case.get("status") not in ("fail", "failed") and case.find("failure") is None:
        continue
    out = case.findtext("system-out") or ""
    # unittest names each failed test method in a header; its message follows the traceback.
    found, test = [], None
    lines = out.splitlines()
    for i, line in enumerate(lines):
        header = re.match(r"^(?:FAIL|ERROR): (\S+) \(([^)]*)\)", line)
        if header:
            # "test_x (module.Class.test_x)" on Python 3.11, "test_x (module.Class)" before
            where = header.group(2)
            test = where if where.endswith("." + header.group(1)) else f"{where}.{header.group(1)}"
        elif test and re.match(r"^\w*(?:Error|Exception)\b", line):
            message = [line]
            for more in lines[i + 1:]:
                if not more.strip() or more.startswith("---") or more.startswith("==="):
                    break
                message.append(more.strip())
            found.append(f"{test}: {' '.join(message)}")
            test = None
    if not found:
        tail = [l for l in out.strip().splitlines() if l.strip()][-3:]
        found = [" / ".join(tail) or "no output"]
    for f in found:
        print(f"  {case.get('name')}: {f}")
PY
  fi
done
echo "$runs runs, $failed_runs failed; times (s): ${times[*]}"
((failed_runs == 0))
