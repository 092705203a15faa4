#!/usr/bin/env bash
# The run command: installs what is missing (as root), builds the x86_64 Vennik.exe and runs
# it under Wine, in a prefix of its own with the 1024x768 virtual desktop.
#  - With a working $DISPLAY it runs there until you quit it from its tray menu.
#  - Without one it starts Xvfb and runs the demo: Vennik answers a real message box, the
#    script prints when each step happened and saves two screenshots, then closes Vennik.
set -u -o pipefail
# shellcheck source=lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"

vennik_ensure_deps "${VENNIK_RUN_PACKAGES[@]}"

TREE=$VENNIK_BUILD/x86_64
vennik_say "building Vennik.exe (x86_64)"
vennik_configure_x86_64 -DVENNIK_REQUIRE_GOOGLETEST=OFF >/dev/null || vennik_die "configuring $TREE failed"
cmake --build "$TREE" -j "${VENNIK_JOBS:-$(nproc)}" --target Vennik ||
  vennik_die "building Vennik.exe failed"
EXE=$(find "$TREE" \( -name 'wine-prefix' -o -name run \) -prune -o -name Vennik.exe -print -quit)
[[ -n $EXE ]] || vennik_die "no Vennik.exe under $TREE"

# A prefix of its own, apart from the test harness's, so that running and testing at the
# same time do not meet in one wineserver.
RUN=$TREE/run
mkdir -p "$RUN"
vennik_wine_init "$RUN"
vennik_wine_prefix || vennik_die "making the Wine prefix failed"

if [[ -n ${DISPLAY:-} ]] && xdpyinfo >/dev/null 2>&1; then
  vennik_say "running $EXE on $DISPLAY (quit it with the tray icon's menu: Vennik の終了)"
  "${VENNIK_WINE_START[@]}" "$EXE"
  exit $?
fi

# No display: the demo on a virtual one. Vennik answers one real OK/キャンセル message box
# while lib/demo.py watches the screen; it prints the timeline it measured and where the two
# screenshots are, then closes Vennik the way its quit command does.
vennik_say "no display: the demo on a virtual one"
cmake --build "$TREE" -j "${VENNIK_JOBS:-$(nproc)}" --target e2e_winprobe e2e_dialogs >"$RUN/probes-build.log" 2>&1 ||
  { tail -20 "$RUN/probes-build.log" >&2; vennik_die "building the probes (winprobe.exe, dialogs.exe) failed"; }
find_exe() { find "$TREE" \( -name 'wine-prefix' -o -name run \) -prune -o -name "$1" -print -quit; }
PROBE=$(find_exe winprobe.exe)
DIALOGS=$(find_exe dialogs.exe)
[[ -n $PROBE && -n $DIALOGS ]] || vennik_die "no winprobe.exe or dialogs.exe under $TREE"

# Whatever ends the run, nothing of it stays behind: Wine's programs, its server, Xvfb.
trap 'vennik_wine_kill_all; vennik_xvfb_stop "${VENNIK_XVFB_PID:-}"' EXIT
trap 'exit 130' INT TERM HUP
vennik_wine_kill_all # a wineserver left over from an earlier run holds the old display
vennik_xvfb_start "$RUN/xvfb.log" || vennik_die "could not start Xvfb"
vennik_say "running Vennik on the virtual display $VENNIK_DISPLAY (1024x768)"
# Every wait inside has a deadline; the whole demo takes some 15 s.
python3 -B "$(dirname "${BASH_SOURCE[0]}")/lib/demo.py" \
  --display "$VENNIK_DISPLAY" --vennik "$EXE" --dialogs "$DIALOGS" --probe "$PROBE" --out "$RUN" ||
  vennik_die "the demo failed (logs in $RUN)"
