# shellcheck shell=bash
# The Wine harness: one prefix per build tree, an Xvfb display, the prefix's virtual
# desktop of 1024x768 with its taskbar, and a keeper program that holds the desktop open.
#
# Layout, for a build tree B (found by vennik_wine_build):
#   B/wine-prefix/           the prefix (64-bit only; this kernel runs no 32-bit code)
#   B/wine-harness/state     DISPLAY, Xvfb and keeper pids while the harness is up
#   B/wine-harness/lock      serialises up, down and self-contained runs
#   B/wine-harness/*.log     Xvfb's and the keeper's output
# With VENNIK_WINE_DPI=N (another display scale: Wine reads LogPixels once per process,
# so a DPI is a prefix of its own), the same under B/wine-prefix-dpiN/ and
# B/wine-harness-dpiN/, the prefix made with LogPixels N.
#
# Every process started here closes fd 9 (the lock) so that none outlives the lock holder
# holding it.

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

VENNIK_WINE_LOADER=/usr/lib/wine/wine64
VENNIK_WINE_SERVER=/usr/lib/wine/wineserver64
VENNIK_SCREEN=1024x768

# The build tree whose harness to use: $VENNIK_WINE_BUILD, else the tree holding the
# current directory (CTest runs tests inside it), else the x86_64 tree.
vennik_wine_build() {
  if [[ -n ${VENNIK_WINE_BUILD:-} ]]; then
    echo "$VENNIK_WINE_BUILD"
    return
  fi
  local d=$PWD
  while [[ $d != / ]]; do
    [[ -f $d/CMakeCache.txt ]] && { echo "$d"; return; }
    d=$(dirname "$d")
  done
  echo "$VENNIK_BUILD/x86_64"
}

# Sets the harness paths and the Wine environment for build tree $1.
vennik_wine_init() {
  VENNIK_WINE_B=$(cd "$1" 2>/dev/null && pwd || echo "$1")
  local variant=${VENNIK_WINE_DPI:+-dpi$VENNIK_WINE_DPI}
  VENNIK_WINE_H=$VENNIK_WINE_B/wine-harness$variant
  mkdir -p "$VENNIK_WINE_H"
  export WINEPREFIX=$VENNIK_WINE_B/wine-prefix$variant
  export WINEARCH=win64
  # The loader itself, not the `wine` launcher: the launcher looks for a 32-bit loader first.
  export WINELOADER=$VENNIK_WINE_LOADER
  export WINESERVER=$VENNIK_WINE_SERVER
  # How every program of the prefix is started: the loader with the address space laid out
  # without randomisation. Debian's Wine has no preloader to keep its fixed addresses free.
  # Wine 8's loader is linked at 0x7d000000: the kernel starts the loader's heap anywhere in
  # the 1 GiB above it, which holds 0x7ffe0000, where Wine maps the page of data it shares
  # with every program. When the heap lies over that page already, Wine ends the program
  # before it runs, with exit code 1 and only an error line ("failed to map the shared user
  # data: c0000018"). Rare for one start, but a run of the tests starts programs by the
  # thousand. Without randomisation the heap starts right after the loader, far below that
  # page. Wine 10's loader is position-independent: the kernel puts it and its heap far above
  # the page either way, and the fixed layout costs nothing there. Programs that these start
  # inherit the layout.
  VENNIK_WINE_START=(setarch "$(uname -m)" --addr-no-randomize "$WINELOADER")
  # Wine's errors, and nothing else of its debug output (no fixmes, warnings or traces).
  # Wine ends a program itself on some errors (a thread that cannot open its connection to
  # the display ends its process with exit code 1) and says why only in an error line:
  # with errors off, the test that ran it sees exit code 1 and not a word, and cannot tell
  # a fault of ours from one of the machine's. The driver shows a failed probe's standard
  # error and reads programs' output for JSON lines only, so the lines harm nothing.
  export WINEDEBUG=-all,err+all
  # No Mono or Gecko: nothing here needs them, and their install prompts would stall a run.
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Code page 932, the target system's: message boxes then say はい(&Y). For Wine, not for
  # this shell: when the locale was generated after the shell started, the shell still
  # holds the old locale archive and warns that it cannot switch, which is harmless here.
  export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 2>/dev/null
  unset LANGUAGE
}

vennik_wine_lock() {
  exec 9>"$VENNIK_WINE_H/lock"
  flock 9
}
vennik_wine_unlock() { exec 9>&-; }

# Makes the prefix if it is missing: wineboot, then the registry values that make every
# program of the prefix join one virtual desktop. EnableShell under the desktop's own key
# keeps its taskbar shown all the time; without it Wine 8 hides the taskbar (empty
# rectangle) whenever no icon and no window shows, so the screen under the mascot and the
# notification area would come and go between screenshots.
# The menus' Japanese text: Wine 10 gives menus, message boxes and captions Tahoma, which
# has no Japanese, whatever the code page (Wine 8 gives them a font of the code page), and
# links Tahoma to Windows' Japanese fonts only, which no Linux has: each character would
# show as an empty box. Linked first to the IPA Gothic the run command installs (then to
# Wine 10's own list), Tahoma draws Japanese as a Japanese Windows' menu font does.
VENNIK_WINE_FONT_LINK='ipag.ttf,IPAGothic\0MSGOTHIC.TTC,MS UI Gothic\0MINGLIU.TTC,PMingLiU\0SIMSUN.TTC,SimSun'
VENNIK_WINE_FONT_LINK+='\0GULIM.TTC,Gulim\0YUGOTHM.TTC,Yu Gothic UI\0MSJH.TTC,Microsoft JhengHei UI'
VENNIK_WINE_FONT_LINK+='\0MSYH.TTC,Microsoft YaHei UI\0MALGUN.TTF,Malgun Gothic\0SEGUISYM.TTF,Segoe UI Symbol'
VENNIK_WINE_READY=.vennik-ready-fontlink
vennik_wine_prefix() {
  [[ -f $WINEPREFIX/$VENNIK_WINE_READY ]] && return 0
  local t0=$SECONDS
  rm -rf "$WINEPREFIX"
  (
    unset DISPLAY
    "${VENNIK_WINE_START[@]}" wineboot -i &&
      "${VENNIK_WINE_START[@]}" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
      "${VENNIK_WINE_START[@]}" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$VENNIK_SCREEN" /f &&
      "${VENNIK_WINE_START[@]}" reg add 'HKCU\Software\Wine\Explorer\Desktops\Default' /v EnableShell /t REG_DWORD /d 1 /f &&
      "${VENNIK_WINE_START[@]}" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v Tahoma /t REG_MULTI_SZ /d "$VENNIK_WINE_FONT_LINK" /f &&
      if [[ -n ${VENNIK_WINE_DPI:-} ]]; then
        "${VENNIK_WINE_START[@]}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$VENNIK_WINE_DPI" /f
      fi &&
      "$WINESERVER" -w
  ) >"$VENNIK_WINE_H/prefix.log" 2>&1 9>&- </dev/null || {
    cat "$VENNIK_WINE_H/prefix.log" >&2
    echo "wine-harness: making the prefix $WINEPREFIX failed" >&2
    return 1
  }
  touch "$WINEPREFIX/$VENNIK_WINE_READY"
  echo "wine-harness: made the prefix $WINEPREFIX in $((SECONDS - t0)) s" >&2
}

# True when pid $1 runs a program whose command line contains $2.
vennik_pid_runs() {
  [[ -n $1 && -r /proc/$1/cmdline ]] && tr '\0' ' ' <"/proc/$1/cmdline" | grep -q -- "$2"
}

# Starts Xvfb on the first free display from $VENNIK_DISPLAY_FIRST (default 100) on;
# sets VENNIK_XVFB_PID and VENNIK_DISPLAY.
vennik_xvfb_start() {
  local log=$1 n=${VENNIK_DISPLAY_FIRST:-100} last i
  last=$((n + 100))
  for ((; n < last; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "${VENNIK_SCREEN}x24" -nolisten tcp -noreset >"$log" 2>&1 9>&- </dev/null &
    VENNIK_XVFB_PID=$!
    for ((i = 0; i < 100; i++)); do
      if ! kill -0 "$VENNIK_XVFB_PID" 2>/dev/null; then
        break # lost a race for this display: try the next one
      fi
      # The display answers, and it is this Xvfb's: another harness starting at the
      # same moment may have taken the number, and its server answers just as well.
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        vennik_xvfb_owns "$n" "$VENNIK_XVFB_PID" || break
        VENNIK_DISPLAY=:$n
        return 0
      fi
      sleep 0.1
    done
    kill "$VENNIK_XVFB_PID" 2>/dev/null
    wait "$VENNIK_XVFB_PID" 2>/dev/null
  done
  echo "wine-harness: could not start Xvfb (see $log)" >&2
  return 1
}

# True when X server pid $2 holds display $1 (its lock file names the server's pid).
vennik_xvfb_owns() {
  local holder
  holder=$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null) && [[ $holder == "$2" ]]
}

vennik_xvfb_stop() {
  local pid=$1 i
  vennik_pid_runs "$pid" Xvfb || return 0
  kill "$pid" 2>/dev/null
  for ((i = 0; i < 50; i++)); do
    vennik_pid_runs "$pid" Xvfb || return 0
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null
}

# Ends every program of the prefix and its wineserver.
vennik_wine_kill_all() {
  [[ -d $WINEPREFIX ]] || return 0
  "$WINESERVER" -k 9>&- >/dev/null 2>&1
  timeout 20 "$WINESERVER" -w 9>&- >/dev/null 2>&1
  return 0
}

vennik_wine_state_load() {
  VENNIK_DISPLAY='' VENNIK_XVFB_PID='' VENNIK_KEEPER_PID=''
  [[ -f $VENNIK_WINE_H/state ]] || return 1
  # shellcheck disable=SC1091
  source "$VENNIK_WINE_H/state"
}

vennik_wine_is_up() {
  vennik_wine_state_load &&
    vennik_pid_runs "$VENNIK_XVFB_PID" Xvfb &&
    vennik_xvfb_owns "${VENNIK_DISPLAY#:}" "$VENNIK_XVFB_PID" &&
    vennik_pid_runs "$VENNIK_KEEPER_PID" keeper
}

# Brings the harness up (idempotent). $1: the keeper program.
vennik_wine_up() {
  local keeper=$1
  [[ -f $keeper ]] || { echo "wine-harness: no keeper program at $keeper" >&2; return 1; }
  vennik_wine_lock
  if vennik_wine_is_up; then
    echo "wine-harness: already up on $VENNIK_DISPLAY"
    vennik_wine_unlock
    return 0
  fi
  vennik_wine_teardown_locked # leftovers of a run that was killed
  local t0=$SECONDS
  vennik_wine_prefix || { vennik_wine_unlock; return 1; }
  local t1=$SECONDS
  vennik_xvfb_start "$VENNIK_WINE_H/xvfb.log" || { vennik_wine_unlock; return 1; }
  # The last run's log goes first: the background job empties it only once it has
  # started, which under load comes after the first look for "ready" below.
  rm -f "$VENNIK_WINE_H/keeper.log"
  DISPLAY=$VENNIK_DISPLAY "${VENNIK_WINE_START[@]}" "$keeper" >"$VENNIK_WINE_H/keeper.log" 2>&1 9>&- </dev/null &
  VENNIK_KEEPER_PID=$!
  printf 'VENNIK_DISPLAY=%s\nVENNIK_XVFB_PID=%s\nVENNIK_KEEPER_PID=%s\n' \
    "$VENNIK_DISPLAY" "$VENNIK_XVFB_PID" "$VENNIK_KEEPER_PID" >"$VENNIK_WINE_H/state"
  # One deadline by the clock, not a count of polls, each of which takes longer than
  # its 0.1 s under load, when the desktop's first start in a fresh prefix (wineserver,
  # services, explorer and its taskbar) takes longest too.
  local started=$SECONDS limit=${VENNIK_KEEPER_TIMEOUT:-150} ended=''
  until grep -q '^ready' "$VENNIK_WINE_H/keeper.log" 2>/dev/null; do
    if ! kill -0 "$VENNIK_KEEPER_PID" 2>/dev/null; then
      wait "$VENNIK_KEEPER_PID"
      ended="it ended with exit code $?"
      break
    fi
    ((SECONDS - started < limit)) || break
    sleep 0.1
  done
  if ! grep -q '^ready' "$VENNIK_WINE_H/keeper.log" 2>/dev/null; then
    echo "wine-harness: the keeper did not report the desktop's taskbar: waited $((SECONDS - started)) s of" \
      "$limit (${ended:-it still ran}; load average $(cut -d' ' -f1-3 /proc/loadavg)); its output:" >&2
    cat "$VENNIK_WINE_H/keeper.log" >&2
    kill -9 "$VENNIK_KEEPER_PID" 2>/dev/null
    vennik_wine_teardown_locked
    vennik_wine_unlock
    return 1
  fi
  echo "wine-harness: up on $VENNIK_DISPLAY (prefix $((t1 - t0)) s, desktop $((SECONDS - t1)) s); $(head -1 "$VENNIK_WINE_H/keeper.log")"
  vennik_wine_unlock
}

vennik_wine_teardown_locked() {
  vennik_wine_state_load
  vennik_wine_kill_all
  [[ -n $VENNIK_XVFB_PID ]] && vennik_xvfb_stop "$VENNIK_XVFB_PID"
  rm -f "$VENNIK_WINE_H/state"
}

vennik_wine_down() {
  vennik_wine_lock
  vennik_wine_teardown_locked
  vennik_wine_unlock
  echo "wine-harness: down"
}

# Runs one Windows program: in the harness when it is up, otherwise in a harness of its own
# for the length of this one run (as when CTest lists a test program's cases before the
# fixture has brought the harness up). Exits with the program's exit code.
vennik_wine_run() {
  vennik_wine_lock
  if vennik_wine_is_up; then
    vennik_wine_unlock
    export DISPLAY=$VENNIK_DISPLAY
    exec "${VENNIK_WINE_START[@]}" "$@"
  fi
  # Self-contained: the lock stays held so that no other run or `up` meets this one.
  vennik_wine_teardown_locked
  vennik_wine_prefix || exit 1
  vennik_xvfb_start "$VENNIK_WINE_H/xvfb-run.log" || exit 1
  trap 'vennik_wine_kill_all; vennik_xvfb_stop "$VENNIK_XVFB_PID"' EXIT
  trap 'exit 130' INT TERM
  local rc=0
  DISPLAY=$VENNIK_DISPLAY "${VENNIK_WINE_START[@]}" "$@" 9>&- || rc=$?
  exit "$rc"
}
