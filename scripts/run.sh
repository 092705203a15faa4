#!/usr/bin/env bash
# The run command: installs what is missing (as root), builds the x86_64 Vennik.exe and runs
# it under Wine, in a prefix of its own with the 1024x768 virtual desktop.
#  - With a working $DISPLAY it runs there until you quit it from its tray menu.
#  - Without one it starts Xvfb and runs the demo: Vennik starts, a screenshot is taken
#    (its path is printed), and Vennik is closed a few seconds later.
set -u -o pipefail
# shellcheck source=lib/wine.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/wine.sh"

vennik_ensure_deps "${VENNIK_RUN_PACKAGES[@]}"

TREE=$VENNIK_BUILD/x86_64
vennik_say "building Vennik.exe (x86_64)"
# shellcheck disable=SC2119 # no extra cmake options
vennik_configure_x86_64 >/dev/null || vennik_die "configuring $TREE failed"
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
  "$WINELOADER" "$EXE"
  exit $?
fi

# No display: the demo on a virtual one. The e2e probe (when the tree has it) tells when
# Vennik's window and tray icon are there and closes Vennik the way its quit command does.
probe() { DISPLAY=$VENNIK_DISPLAY "$WINELOADER" "$PROBE" "$@" 2>/dev/null; }
field() { python3 -c 'import json,sys; v=json.loads(sys.stdin.readline());
for k in sys.argv[1:]: v = v[k] if v else None
print(v if v is not None else "")' "$@"; }

demo() {
  local shot=$RUN/screenshot.png pid rc hwnd='' i
  vennik_say "starting Vennik on the virtual display $VENNIK_DISPLAY"
  DISPLAY=$VENNIK_DISPLAY "$WINELOADER" "$EXE" >"$RUN/vennik.log" 2>&1 </dev/null &
  pid=$!
  if [[ -n $PROBE ]]; then
    hwnd=$(probe find --caption Vennik --image Vennik.exe --timeout 20000 | field hwnd)
    # The taskbar shows once the notification area holds Vennik's icon.
    local deadline=$((SECONDS + 10))
    while ((SECONDS < deadline)); do
      [[ $(probe screen | field tray visible) == True ]] && break
      sleep 0.2
    done
  else
    sleep 3
  fi
  kill -0 "$pid" 2>/dev/null || { cat "$RUN/vennik.log"; vennik_die "Vennik ended early"; }
  import -display "$VENNIK_DISPLAY" -window root "$shot" && echo "screenshot: $shot"
  sleep 2
  vennik_say "ending Vennik"
  if [[ -n $hwnd ]]; then
    probe post "$hwnd" 0x0010 0 0 >/dev/null # WM_CLOSE, as the quit command closes the window
    for ((i = 0; i < 50; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  kill -0 "$pid" 2>/dev/null && vennik_wine_kill_all
  wait "$pid"
  rc=$?
  echo "Vennik ended with exit code $rc"
}

PROBE=''
cmake --build "$TREE" -j "${VENNIK_JOBS:-$(nproc)}" --target e2e_winprobe >/dev/null 2>&1 &&
  PROBE=$(find "$TREE" \( -name 'wine-prefix' -o -name run \) -prune -o -name winprobe.exe -print -quit)
vennik_xvfb_start "$RUN/xvfb.log" || vennik_die "could not start Xvfb"
trap 'vennik_wine_kill_all; vennik_xvfb_stop "$VENNIK_XVFB_PID"' EXIT
demo
