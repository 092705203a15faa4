"""The Linux side of the e2e tier, the run command's demo and the bench.

Runs Windows programs under Wine (in the harness of the x86_64 tree through
scripts/wine-run, or on a display and prefix of the caller's own), asks the probe
(winprobe.exe) what the Windows side sees, finds the notification-area icons and takes
screenshots of the Xvfb display. Everything that waits waits for a state, polling with
one deadline, and fails saying what it waited for; a probe that fails says why (its
standard error, with the Windows error code) in the assertion.
"""

import json
import os
import pathlib
import platform
import signal
import subprocess
import tempfile
import time

from artwork import imagefile

ROOT = pathlib.Path(__file__).resolve().parents[2]
WINE_RUN = ROOT / "scripts" / "wine-run"
WINE_HARNESS = ROOT / "scripts" / "wine-harness"

WM_NULL = 0x0000
WM_CLOSE = 0x0010
WM_SYSCOMMAND = 0x0112
BM_CLICK = 0x00F5
SC_CLOSE = 0xF060

WS_BORDER = 0x00800000
WS_DLGFRAME = 0x00400000
WS_CAPTION = WS_BORDER | WS_DLGFRAME
WS_THICKFRAME = 0x00040000
WS_SYSMENU = 0x00080000
WS_EX_DLGMODALFRAME = 0x00000001
WS_EX_TOPMOST = 0x00000008
WS_EX_TOOLWINDOW = 0x00000080
WS_EX_WINDOWEDGE = 0x00000100
WS_EX_CLIENTEDGE = 0x00000200
WS_EX_STATICEDGE = 0x00020000
WS_EX_APPWINDOW = 0x00040000

MB_YESNO = 0x4
IDYES = 6


def wait_for(what, predicate, timeout=10.0, interval=0.1):
    """Polls predicate until it returns something true; returns that or fails naming `what`."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise AssertionError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def json_lines(text):
    """The JSON values of a program's output, one per line; other lines and a line still
    being written are passed over."""
    found = []
    for line in text.splitlines():
        try:
            found.append(json.loads(line))
        except ValueError:
            pass
    return found


class Program:
    """A Windows program started under Wine; its exit code is the Windows exit code."""

    def __init__(self, desktop, exe, args, name):
        self.name = name
        self.image = pathlib.Path(exe).name
        self.log = desktop.out / f"{name}.log"
        self._desktop = desktop
        with open(self.log, "wb") as log:
            self._proc = subprocess.Popen(
                [*desktop.launcher, str(exe), *map(str, args)],
                env=desktop.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)

    def running(self):
        return self._proc.poll() is None

    def pid(self):
        """The Linux process id of the program's Wine process."""
        return self._proc.pid

    def wait(self, timeout):
        """The exit code, or an AssertionError if the program still runs after timeout."""
        try:
            return self._proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.image} still runs {timeout:g} s later") from None

    def output(self):
        return self.log.read_text(errors="replace")

    def exit_code(self):
        """The exit code once it has ended, else None."""
        return self._proc.poll()

    def events(self):
        """The JSON objects the program printed so far, one per output line."""
        return [e for e in json_lines(self.output()) if isinstance(e, dict)]

    def event(self, kind):
        """The first printed object with "event" == kind, or None."""
        return next((e for e in self.events() if e.get("event") == kind), None)

    def wait_event(self, kind, timeout=10.0, interval=0.02):
        """The first printed object with "event" == kind, waiting up to timeout for it."""
        try:
            return wait_for(f"{self.image} to report {kind!r}", lambda: self.event(kind), timeout, interval)
        except AssertionError as failure:
            raise AssertionError(f"{failure}; it printed:\n{self.output()}") from None

    def stop(self):
        """Ends the program if it still runs (cleanup after a failed test): this process
        and no other, by its id. The started process is the program's own Wine process
        (wine-run hands its process over to the Wine loader). A program killed keeps its
        icon in Wine's notification area, so the slots are pruned afterwards."""
        if not self.running():
            return
        try:
            os.kill(self._proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass  # ended meanwhile
        try:
            self._proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.name} ({self.image}, pid {self._proc.pid}) still runs 30 s after "
                                 "SIGKILL") from None
        self._desktop.prune_tray()


def _mem_available():
    try:
        with open("/proc/meminfo") as f:
            fields = dict(line.split(":", 1) for line in f)
        return f"{int(fields['MemAvailable'].split()[0]) // 1024} MiB of memory free"
    except (OSError, KeyError, ValueError):
        return "free memory unknown"


def _wine_processes():
    """Each Wine process of this machine (wineserver and the programs): pid, program,
    state, threads and resident memory, and where each of its threads waits in the
    kernel. What a probe that never answered leaves to go on: which process of the
    desktop is stuck, and whether it spins, sleeps or waits on another."""
    seen = []
    for entry in pathlib.Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            argv = (entry / "cmdline").read_bytes().split(b"\0")
            words = [a.decode(errors="replace") for a in argv if a]
            program = next((w for w in words if w.lower().endswith(".exe") or "wineserver" in w), None)
            if program is None:
                continue
            status = dict(line.split(":", 1) for line in (entry / "status").read_text().splitlines() if ":" in line)
            waits = {}
            for task in (entry / "task").iterdir():
                try:
                    where = (task / "wchan").read_text().strip() or "running"
                except OSError:
                    where = "?"
                waits[where] = waits.get(where, 0) + 1
        except (OSError, ValueError):
            continue  # ended meanwhile
        name = program.replace("\\", "/").rsplit("/", 1)[-1]
        state = status.get("State", "?").split()[0]
        rss = status.get("VmRSS", "? kB").strip()
        where = ", ".join(f"{n}x {w}" for w, n in sorted(waits.items()))
        seen.append(f"{entry.name} {name} {state} {rss} [{where}]")
    return "; ".join(sorted(seen, key=lambda line: int(line.split()[0]))) or "none"


class Shot:
    """A screenshot of the whole display: saved as PNG for people, read as pixels by tests."""

    def __init__(self, ppm, png_path):
        header, self._pixels = _split_ppm(ppm)
        self.width, self.height = header
        self.path = png_path
        imagefile.write_png(png_path, self.width, self.height, self._pixels, level=6)

    def save_crop(self, path, left, top, width, height):
        """Writes the part of the screenshot at (left, top) as a PNG (clipped to the screen)."""
        left, top = max(0, left), max(0, top)
        width, height = min(width, self.width - left), min(height, self.height - top)
        stride = self.width * 3
        rows = b"".join(self._pixels[(top + y) * stride + left * 3:(top + y) * stride + (left + width) * 3]
                        for y in range(height))
        imagefile.write_png(path, width, height, rows, level=6)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"({x}, {y}) lies outside the {self.width}x{self.height} screenshot")
        i = (y * self.width + x) * 3
        return tuple(self._pixels[i:i + 3])


class Desktop:
    """The harness's display and prefix, as the tests see them."""

    def __init__(self, display=None, loader=None, probe=None, out=None):
        """The harness's display and prefix (what ctest brings up) by default. With display
        and loader: a display and a prefix (WINEPREFIX in the environment) of the caller's
        own, whose programs the Wine loader runs directly."""
        if display is None:
            self.build = os.environ.get("VENNIK_WINE_BUILD") or str(ROOT / "build" / "x86_64")
            probe = probe or os.environ.get("VENNIK_PROBE") or str(
                pathlib.Path(self.build) / "tests" / "e2e" / "winprobe.exe")
            self.unaware_probe_exe = os.environ.get("VENNIK_UNAWARE_PROBE") or str(
                pathlib.Path(self.build) / "tests" / "e2e" / "winprobe-unaware.exe")
            out = out or os.environ.get("VENNIK_E2E_OUT") or pathlib.Path(self.build) / "tests" / "e2e" / "out"
            self.env = dict(os.environ, VENNIK_WINE_BUILD=self.build)
            self.launcher = [str(WINE_RUN)]
            status = subprocess.run([str(WINE_HARNESS), "display", "--build", self.build],
                                    capture_output=True, text=True, env=self.env)
            self.display = status.stdout.strip()
            if status.returncode != 0 or not self.display:
                raise RuntimeError("the Wine harness is down: run the tests through ctest (fixture "
                                   "`wine`) or start it with scripts/wine-harness up")
        else:
            self.build = None
            self.unaware_probe_exe = None
            self.display = display
            self.env = dict(os.environ, DISPLAY=display)
            # As scripts/lib/wine.sh starts Wine's programs: without address-space
            # randomisation, which now and then lays the loader's heap where Wine must map
            # a fixed page, and Wine ends the program at its start.
            self.launcher = ["setarch", platform.machine(), "--addr-no-randomize",
                             loader or os.environ.get("WINELOADER") or "wine"]
        self.probe_exe = str(probe)
        self._wine = None
        self.out = pathlib.Path(out)
        self.out.mkdir(parents=True, exist_ok=True)

    # --- the probe -------------------------------------------------------------------

    def probe(self, *args, timeout=30, check=True, exe=None):
        """Runs winprobe.exe (or the probe `exe`) with args; returns its output lines as
        JSON values. With check, a failure raises an AssertionError that quotes what the
        probe said."""
        command = " ".join(map(str, args))
        # Files, not pipes: a probe call may be the one that starts Wine's services and
        # desktop, which inherit its output and outlive it.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            started = time.monotonic()
            p = subprocess.Popen([*self.launcher, exe or self.probe_exe, *map(str, args)], env=self.env,
                                 stdin=subprocess.DEVNULL, stdout=out, stderr=err)
            try:
                returncode = p.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                raise AssertionError(f"winprobe {command} did not answer within {timeout:g} s; "
                                     f"{self.condition()}") from None
            out.seek(0)
            err.seek(0)
            text = out.read().decode("utf-8", "replace")
            said = err.read().decode("utf-8", "replace").strip()
            lines = json_lines(text)
            if check and returncode != 0:
                took = time.monotonic() - started
                raise AssertionError(f"winprobe {command} failed with exit code {returncode} after {took:.1f} s: "
                                     f"{said or 'nothing on standard error'}; standard output: "
                                     f"{text.strip() or 'nothing'}" + ("" if said else f"; {self.condition()}"))
        return lines

    def condition(self):
        """What a failure that says nothing of itself is checked against: whether the
        harness (Xvfb, its display, the keeper) is still up, and the machine's load."""
        with open("/proc/loadavg") as f:
            load = " ".join(f.read().split()[:3])
        machine = f"load average {load}, {_mem_available()}; the Wine processes: {_wine_processes()}"
        if self.build is None:
            return machine
        status = subprocess.run([str(WINE_HARNESS), "status", "--build", self.build], capture_output=True,
                                text=True, env=self.env)
        return f"the harness says: {(status.stdout + status.stderr).strip()}; {machine}"

    def screen(self):
        return self.probe("screen")[0]

    def wine(self):
        """The major version of the Wine that runs the programs (8, 10), None on Windows:
        what a test names when that Wine departs from what Windows does."""
        if self._wine is None:
            version = self.screen()["wine"]
            self._wine = int(version.split(".")[0]) if version else 0
        return self._wine or None

    def windows(self, image=None, pid=None):
        args = ["windows"]
        if image:
            args += ["--image", image]
        if pid:
            args += ["--pid", pid]
        return self.probe(*args)

    def children(self, hwnd):
        return self.probe("children", hwnd)

    def find(self, caption=None, cls=None, image=None, timeout=10.0):
        """The first top-level window that matches, waiting up to timeout for it."""
        args = ["find", "--timeout", int(timeout * 1000)]
        for flag, value in (("--caption", caption), ("--class", cls), ("--image", image)):
            if value:
                args += [flag, value]
        try:
            return self.probe(*args, timeout=timeout + 30)[0]
        except AssertionError as failure:
            raise AssertionError(f"no window (caption {caption!r}, class {cls!r}, image {image!r}) "
                                 f"appeared within {timeout:g} s: {failure}") from None

    def post(self, hwnd, msg, wparam=0, lparam=0):
        self.probe("post", hwnd, msg, wparam, lparam)

    def send(self, hwnd, msg, wparam=0, lparam=0):
        """SendMessageTimeout; returns the result, or None when the window did not answer."""
        reply = self.probe("send", hwnd, msg, wparam, lparam, check=False)
        return reply[0]["result"] if reply and reply[0].get("ok") else None

    def bring_to_front(self, program, shown, what, timeout=20.0):
        """Sees that the probe dialog of `program`, which reported `shown` (its "shown"
        event), is in front. The dialog asks for the front itself for 3 s; when Wine kept
        another window there all that time, this is what the user does: a click on the
        dialog's caption, given again if the front does not follow, within one deadline.
        The dialog reports "front" when it gets there late."""
        if shown.get("foreground"):
            return
        hwnd = shown["hwnd"]
        deadline = time.monotonic() + timeout
        clicks = 0
        while True:
            if program.event("front"):
                return
            window = next((w for w in self.probe("windows") if w["hwnd"] == hwnd), None)
            if window is None:
                # Answered already: it was in front, though its report of that did not
                # come before Vennik's press closed it.
                if program.event("front") or program.event("click") or program.event("pressed"):
                    return
                raise AssertionError(f"{what} is gone before it came to the front")
            left, top, right, _ = window["rect"]
            self.xdotool("mousemove", (left + right) // 2, top + 8, "click", "1")
            clicks += 1
            try:
                wait_for(f"{what} to come to the front", lambda: program.event("front"),
                         timeout=max(0.1, min(3.0, deadline - time.monotonic())))
                return
            except AssertionError:
                if time.monotonic() >= deadline:
                    raise AssertionError(f"{what} did not come to the front within {timeout:g} s, nor on {clicks} "
                                         f"clicks on its caption; in front at first: {shown.get('front_is')}") from None

    def exists(self, hwnd):
        return any(w["hwnd"] == hwnd for w in self.probe("windows"))

    # --- programs and pictures -------------------------------------------------------

    def start(self, exe, *args, name=None):
        return Program(self, exe, args, name or pathlib.Path(exe).stem)

    def xdotool(self, *args):
        """Real input on the display: mouse moves, clicks and keys as X events."""
        _xdotool(self.display, *args)

    def screenshot(self, name):
        ppm = subprocess.run(["import", "-display", self.display, "-window", "root", "-depth", "8", "ppm:-"],
                             capture_output=True, check=True, timeout=30).stdout
        return Shot(ppm, self.out / f"{name}.png")

    def prune_tray(self):
        """Has Wine's notification area drop the icons of programs that ended without
        taking them away (a killed program's): Wine drops such an icon only when a mouse
        message over it finds its window gone, and the icons left of it then move up a
        slot, under whatever test runs then. No taskbar, no icons to prune."""
        if self.screen().get("tray"):
            self.probe("trayprune")

    def tray(self):
        """The notification area of Wine's taskbar, failing when no taskbar shows."""
        taskbar = self.screen().get("tray")
        if not taskbar or not taskbar.get("visible"):
            raise AssertionError(f"Wine's taskbar is not shown: {taskbar}")
        return TrayIcons(taskbar["rect"])


ICON_MIN_PIXELS = 30  # of 256 pixels in a slot: an icon, not a stray pixel


class TrayIcons:
    """The icon slots of Wine's taskbar. Wine draws the icons at its right end, 16x16, the
    oldest rightmost and 20 pixels apart: slot k covers (right-18-20k, top+2) to
    (right-3-20k, top+17) of the taskbar window. Wine 8's icons are not windows, and
    Wine 10's, each a child window of its own (class __wine_tray_icon), stand in the same
    slots, so a picture of the taskbar (a Shot or a grabbed Frame: anything with
    pixel(x, y)) tells whether one is there under either. Wine keeps the icon of a killed program until a mouse message over it
    finds the program gone; Program.stop prunes them (Desktop.prune_tray), so that the
    slots in use are those of running programs."""

    def __init__(self, rect):
        self.rect = rect

    def box(self, slot):
        _, top, right, _ = self.rect
        return right - 18 - 20 * slot, top + 2, 16, 16

    def centre(self, slot):
        x, y, w, h = self.box(slot)
        return x + w // 2, y + h // 2

    def area(self):
        """(left, top, width, height) of the taskbar, for a grab."""
        left, top, right, bottom = self.rect
        return left, top, right - left, bottom - top

    def area_for(self, slot):
        """The smallest box that holds a slot and the point the taskbar's colour is read
        at: all that pixels() and shown() look at, for a grab that must be quick."""
        x, y, w, h = self.box(slot)
        fx, fy = self._face_point()
        left, top = min(x, fx), min(y, fy)
        return left, top, max(x + w, fx + 1) - left, max(y + h, fy + 1) - top

    def _face_point(self):
        left, top, right, _ = self.rect
        return (left + right) // 2, top + 10

    def pixels(self, picture, slot):
        """How many pixels of a slot differ from the taskbar's own colour."""
        face = picture.pixel(*self._face_point())
        x0, y0, w, h = self.box(slot)
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if picture.pixel(x, y) != face)

    def shown(self, picture, slot):
        return self.pixels(picture, slot) >= ICON_MIN_PIXELS

    def in_use(self, picture):
        """How many slots, from the right, hold an icon."""
        slot = 0
        while slot < 40 and self.shown(picture, slot):
            slot += 1
        return slot


class Bitmap:
    """A picture file (BMP) read as RGB pixels, as the generator wrote it."""

    def __init__(self, path):
        self.width, self.height, self._rows = imagefile.read_bmp(pathlib.Path(path).read_bytes())

    def pixel(self, x, y):
        return self._rows[y][x]


def _xdotool(display, *args):
    subprocess.run(["xdotool", *map(str, args)], check=True, timeout=10,
                   env=dict(os.environ, DISPLAY=display))


def _split_ppm(data):
    """Header (width, height) and RGB bytes of a binary PPM with 8-bit samples."""
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("expected a binary PPM with 8-bit samples")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:pos + 1 + width * height * 3]
    return (width, height), pixels
