# shellcheck shell=bash
# The other Debian's trees: a Debian root that the test command makes itself, with
# debootstrap from Debian's archive, under build/roots/<suite>, and runs the test command in.
# Debian 12 (bookworm) has Wine 8.0 and GCC 12, Debian 13 (trixie) Wine 10.0 and GCC 14: a
# host of one of them makes a root of the other, so that every run covers both.
#
# Everything that mounts runs inside bubblewrap, in a mount namespace of its own that ends
# with its last process: nothing is ever mounted in the host's namespace, however a run ends,
# so removing build/ removes files and never reaches the host's /dev or /proc.
#
# A root is kept between runs. Its stamp (.vennik-root) holds what it was made from: the
# suite, the archive, the recipe below and the package list; a root whose stamp differs
# from today's, or a half-made one, is made again from nothing.

# shellcheck source=common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

VENNIK_ROOTS=${VENNIK_ROOTS_DIR:-$VENNIK_BUILD/roots}
VENNIK_DEBIAN_MIRROR=${VENNIK_DEBIAN_MIRROR:-http://deb.debian.org/debian}
# What the host needs to make and enter a root.
# shellcheck disable=SC2034 # used by the scripts that source this file
VENNIK_ROOT_HOST_PACKAGES=(debootstrap bubblewrap)
# Raise it when the way a root is made changes, so that kept roots are made again.
VENNIK_ROOT_RECIPE=1

# The Debian suites this project is tested on, by the major version of their Wine.
vennik_suite_of_wine() {
  case $1 in
    8) echo bookworm ;;
    10) echo trixie ;;
    *) return 1 ;;
  esac
}
vennik_suite_name() { # the suite's Debian release, for people
  case $1 in
    bookworm) echo "Debian 12" ;;
    trixie) echo "Debian 13" ;;
    *) echo "$1" ;;
  esac
}

# The host's suite (empty when it is not Debian or says none).
vennik_host_suite() {
  # shellcheck disable=SC1091
  (. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
}

# What a root of suite $1 is made from, one fact a line.
vennik_root_recipe() {
  printf 'recipe %s\nsuite %s\nvariant minbase\nmirror %s\n' \
    "$VENNIK_ROOT_RECIPE" "$1" "$VENNIK_DEBIAN_MIRROR"
  printf 'package %s\n' "${VENNIK_TEST_PACKAGES[@]}" | sort
}

vennik_root_dir() { echo "$VENNIK_ROOTS/$1"; }

vennik_root_current() { # true when the root of suite $1 is whole and made from today's recipe
  local dir
  dir=$(vennik_root_dir "$1")
  [[ -f $dir/.vennik-root ]] && [[ $(cat "$dir/.vennik-root") == "$(vennik_root_recipe "$1")" ]]
}

# Removes a root directory. Nothing is mounted below it in this namespace (every mount of
# ours lived in a namespace of its own); --one-file-system keeps rm from crossing into a
# file system mounted there all the same.
vennik_root_remove() {
  local dir=$1
  [[ -e $dir ]] || return 0
  if awk -v d="$dir/" '{ if (index($2 "/", d) == 1) found = 1 } END { exit !found }' /proc/self/mounts; then
    vennik_die "something is mounted below $dir: not removing it (see /proc/self/mounts)"
  fi
  rm -rf --one-file-system "$dir" || vennik_die "could not remove $dir"
}

# The bubblewrap command that enters root $1 as root: fresh /proc, /dev and /tmp, the
# checkout (and the build directory, when it lies elsewhere) at their own paths, its own
# process, IPC and host-name namespaces, and everything it runs ended with it.
vennik_root_bwrap() {
  local dir=$1
  VENNIK_BWRAP=(bwrap --bind "$dir" / --proc /proc --dev /dev --perms 1777 --tmpfs /tmp
    --bind "$VENNIK_ROOT" "$VENNIK_ROOT")
  case $VENNIK_BUILD/ in
    "$VENNIK_ROOT"/*) ;;
    *) mkdir -p "$VENNIK_BUILD" && VENNIK_BWRAP+=(--bind "$VENNIK_BUILD" "$VENNIK_BUILD") ;;
  esac
  VENNIK_BWRAP+=(--unshare-pid --unshare-ipc --unshare-uts --hostname "vennik-$(basename "$dir")"
    --die-with-parent --chdir "$VENNIK_ROOT")
}

# A clean environment inside the root: its own PATH and HOME, and only our variables.
vennik_root_env() {
  VENNIK_ROOT_ENV=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
    HOME=/root TERM="${TERM:-dumb}" LANG=C.UTF-8)
  local v
  for v in CI VENNIK_JOBS VENNIK_KEEPER_TIMEOUT; do
    [[ -n ${!v:-} ]] && VENNIK_ROOT_ENV+=("$v=${!v}")
  done
}

# Makes the root of suite $1 unless it is current: debootstrap (minbase) from Debian's
# archive, then, inside it, the test command's own install step (its package list and the
# ja_JP.UTF-8 locale). Made in <dir>.new and moved into place only when whole. Logs to
# build/roots/<suite>.log.
vennik_root_ensure() {
  local suite=$1 dir new log t0=$SECONDS
  dir=$(vennik_root_dir "$suite")
  vennik_root_current "$suite" && return 0
  new=$dir.new log=$VENNIK_ROOTS/$suite.log
  mkdir -p "$VENNIK_ROOTS"
  # One maker at a time; a second run waits, then finds the root made.
  local lock
  exec {lock}>"$VENNIK_ROOTS/$suite.lock"
  flock "$lock"
  vennik_root_current "$suite" && return 0
  vennik_say "making the $(vennik_suite_name "$suite") root $dir (debootstrap; log: $log)"
  vennik_root_remove "$new"
  vennik_root_remove "$dir"
  # debootstrap mounts /proc and /sys inside the new root: it runs in a mount namespace of
  # its own (the host's file system seen whole, its /proc fresh), which ends with it.
  if ! bwrap --dev-bind / / --proc /proc --unshare-pid --die-with-parent \
    debootstrap --variant=minbase "$suite" "$new" "$VENNIK_DEBIAN_MIRROR" >"$log" 2>&1; then
    tail -15 "$log" >&2
    vennik_die "debootstrap of $suite failed (log: $log)"
  fi
  vennik_say "installing the test command's packages in the root (log: $log)"
  # The install inside needs the network and the host's name servers.
  vennik_root_bwrap "$new"
  vennik_root_env
  local install="source scripts/lib/common.sh && vennik_ensure_deps \"\${VENNIK_TEST_PACKAGES[@]}\" && apt-get clean"
  if ! "${VENNIK_BWRAP[@]}" --ro-bind /etc/resolv.conf /etc/resolv.conf \
    "${VENNIK_ROOT_ENV[@]}" bash -c "$install" >>"$log" 2>&1; then
    tail -15 "$log" >&2
    vennik_die "installing the packages in the $suite root failed (log: $log)"
  fi
  vennik_root_recipe "$suite" >"$new/.vennik-root"
  mv "$new" "$dir" || vennik_die "could not move $new to $dir"
  echo "made the $(vennik_suite_name "$suite") root in $((SECONDS - t0)) s: $(du -sh --one-file-system "$dir" | cut -f1)"
}

# Sets VENNIK_ROOT_COMMAND to the command that runs a command inside the root of suite $1,
# without network (so that its displays and sockets are its own); the rest of the
# arguments are the command.
vennik_root_command() {
  local suite=$1; shift
  vennik_root_bwrap "$(vennik_root_dir "$suite")"
  vennik_root_env
  # shellcheck disable=SC2034 # used by the scripts that source this file
  VENNIK_ROOT_COMMAND=("${VENNIK_BWRAP[@]}" --unshare-net "${VENNIK_ROOT_ENV[@]}" "$@")
}
