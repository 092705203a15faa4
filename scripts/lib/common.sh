# shellcheck shell=bash
# Shared by the scripts: where things are, what this machine needs, how to say it.
# Source it; it defines functions and VENNIK_ROOT, and changes nothing else.

VENNIK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The trees live in build/<tree>; VENNIK_BUILD_DIR moves them elsewhere.
VENNIK_BUILD=${VENNIK_BUILD_DIR:-$VENNIK_ROOT/build}

# What building and running Vennik under Wine needs.
VENNIK_RUN_PACKAGES=(
  cmake make g++ g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix mingw-w64-tools
  wine64 xvfb x11-utils xdotool imagemagick locales fonts-ipafont-gothic python3 ccache
)
# What the three test tiers need on top.
# shellcheck disable=SC2034 # used by the scripts that source this file
VENNIK_TEST_PACKAGES=(
  "${VENNIK_RUN_PACKAGES[@]}"
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)

vennik_say() { printf '\n==> %s\n' "$*"; }
vennik_die() { printf '\nerror: %s\n' "$*" >&2; exit 1; }

vennik_missing_packages() {
  local installed
  installed=$(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null |
    awk '/ install ok installed$/ {print $1}')
  local pkg
  for pkg in "$@"; do
    grep -qx -- "$pkg" <<<"$installed" || echo "$pkg"
  done
}

vennik_has_ja_locale() { locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; }

# Installs the named packages and the ja_JP.UTF-8 locale when missing (as root), or says
# exactly what to run and fails (as anyone else). Quick when all is there.
vennik_ensure_deps() {
  local missing
  mapfile -t missing < <(vennik_missing_packages "$@")
  local need_locale=0
  vennik_has_ja_locale || need_locale=1
  ((${#missing[@]} == 0 && need_locale == 0)) && return 0

  if [[ $(id -u) != 0 ]]; then
    echo "error: this machine lacks what Vennik's build and tests need. As root, run:" >&2
    if ((${#missing[@]})); then
      echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
    fi
    if ((need_locale)); then
      echo "  sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen && locale-gen" >&2
    fi
    echo "or run this script itself as root (sudo bash $0)." >&2
    exit 1
  fi

  if ((${#missing[@]})); then
    vennik_say "installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q || vennik_die "apt-get update failed"
    apt-get install -y -q "${missing[@]}" || vennik_die "apt-get install failed"
  fi
  if ! vennik_has_ja_locale; then
    vennik_say "generating the ja_JP.UTF-8 locale"
    grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
      { sed -i 's/^# *ja_JP.UTF-8 UTF-8/ja_JP.UTF-8 UTF-8/' /etc/locale.gen 2>/dev/null
        grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen; }
    locale-gen >/dev/null || vennik_die "locale-gen failed"
    vennik_has_ja_locale || vennik_die "the ja_JP.UTF-8 locale is still missing"
  fi
}

# Configures (or refreshes) one tree under build/. $1 tree name, rest: cmake options.
vennik_configure() {
  local tree=$1; shift
  vennik_configure_dir "$VENNIK_BUILD/$tree" "$@"
}

# Configures (or refreshes) the tree in directory $1; rest: cmake options.
vennik_configure_dir() {
  local dir=$1; shift
  local generator=()
  [[ -f $dir/CMakeCache.txt ]] || generator=(-G "Unix Makefiles")
  # Three trees share most sources and every checkout compiles the same files: ccache
  # keeps a second compile of an unchanged file cheap. Paths below the checkout's parent
  # are hashed relative, so two checkouts side by side share the cache too.
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$(dirname "$VENNIK_ROOT");ccache")
  fi
  cmake -S "$VENNIK_ROOT" -B "$dir" "${generator[@]}" "${launcher[@]}" "$@"
}

vennik_configure_native() { vennik_configure native -DCMAKE_BUILD_TYPE=Debug "$@"; }
vennik_configure_i686() {
  vennik_configure i686 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$VENNIK_ROOT/cmake/mingw-i686.cmake" "$@"
}
vennik_configure_x86_64() {
  vennik_configure x86_64 -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$VENNIK_ROOT/cmake/mingw-x86_64.cmake" "$@"
}

# The bench's trees: bench/run.sh builds and runs them, and the test command builds them
# (without running them), so that a change that breaks the bench shows there.
# $VENNIK_BENCH_NATIVE and $VENNIK_BENCH_W64 move them.
VENNIK_BENCH_NATIVE=${VENNIK_BENCH_NATIVE:-$VENNIK_BUILD/bench-native}
VENNIK_BENCH_W64=${VENNIK_BENCH_W64:-$VENNIK_BUILD/bench-w64}
# What the bench needs of each tree.
# shellcheck disable=SC2034 # used by the scripts that source this file
VENNIK_BENCH_NATIVE_TARGETS=(bench_native)
# shellcheck disable=SC2034
VENNIK_BENCH_X86_64_TARGETS=(Vennik idle_poller tray_poller bench_observer e2e_winprobe e2e_dialogs e2e_keeper e2e_accprobe)
# shellcheck disable=SC2034
VENNIK_BENCH_I686_TARGETS=(Vennik)

# The native one is a Release build without sanitizers: the figures are the code's own.
vennik_configure_bench_native() {
  vennik_configure_dir "$VENNIK_BENCH_NATIVE" -DCMAKE_BUILD_TYPE=Release -DVENNIK_SANITIZE=OFF \
    -DBUILD_TESTING=OFF "$@"
}
vennik_configure_bench_x86_64() {
  vennik_configure_dir "$VENNIK_BENCH_W64/x86_64" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$VENNIK_ROOT/cmake/mingw-x86_64.cmake" "$@"
}
# Built for the size of its exe only.
vennik_configure_bench_i686() {
  vennik_configure_dir "$VENNIK_BENCH_W64/i686" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$VENNIK_ROOT/cmake/mingw-i686.cmake" "$@"
}

# The pids of every process below pid $1 (children first at each level).
vennik_descendants() {
  local child
  for child in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
    echo "$child"
    vennik_descendants "$child"
  done
}
