"""The Linux side of the e2e tier.

Runs Windows programs in the Wine harness of the x86_64 tree (scripts/wine-run), asks the
probe (winprobe.exe) what the Windows side sees, and takes screenshots of the Xvfb display.
Everything that waits polls with a deadline and fails saying what it waited for.
"""

import json
import os
import pathlib
import struct
import subprocess
import time
import zlib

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


class Program:
    """A Windows program started under Wine; its exit code is the Windows exit code."""

    def __init__(self, desktop, exe, args, name):
        self.name = name
        self.image = pathlib.Path(exe).name
        self.log = desktop.out / f"{name}.log"
        self._desktop = desktop
        with open(self.log, "wb") as log:
            self._proc = subprocess.Popen(
                [str(WINE_RUN), str(exe), *map(str, args)],
                env=desktop.env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)

    def running(self):
        return self._proc.poll() is None

    def wait(self, timeout):
        """The exit code, or an AssertionError if the program still runs after timeout."""
        try:
            return self._proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{self.image} still runs {timeout:g} s later") from None

    def output(self):
        return self.log.read_text(errors="replace")

    def events(self):
        """The JSON objects the program printed so far, one per output line."""
        found = []
        for line in self.output().splitlines():
            line = line.strip()
            if line.startswith("{"):
                try:
                    found.append(json.loads(line))
                except ValueError:
                    pass  # a line still being written
        return found

    def wait_event(self, kind, timeout=10.0, interval=0.02):
        """The first printed object with "event" == kind, waiting up to timeout for it."""
        def seen():
            return next((e for e in self.events() if e.get("event") == kind), None)
        try:
            return wait_for(f"{self.image} to report {kind!r}", seen, timeout, interval)
        except AssertionError as failure:
            raise AssertionError(f"{failure}; it printed:\n{self.output()}") from None

    def stop(self):
        """Ends the program if it still runs (cleanup after a failed test)."""
        if not self.running():
            return
        self._desktop.probe("kill", "--image", self.image, check=False)
        try:
            self._proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()


class Shot:
    """A screenshot of the whole display: saved as PNG for people, read as pixels by tests."""

    def __init__(self, ppm, png_path):
        header, self._pixels = _split_ppm(ppm)
        self.width, self.height = header
        self.path = png_path
        _write_png(png_path, self.width, self.height, self._pixels)

    def save_crop(self, path, left, top, width, height):
        """Writes the part of the screenshot at (left, top) as a PNG (clipped to the screen)."""
        left, top = max(0, left), max(0, top)
        width, height = min(width, self.width - left), min(height, self.height - top)
        stride = self.width * 3
        rows = b"".join(self._pixels[(top + y) * stride + left * 3:(top + y) * stride + (left + width) * 3]
                        for y in range(height))
        pathlib.Path(path).parent.mkdir(parents=True, exist_ok=True)
        _write_png(path, width, height, rows)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"({x}, {y}) lies outside the {self.width}x{self.height} screenshot")
        i = (y * self.width + x) * 3
        return tuple(self._pixels[i:i + 3])


class Desktop:
    """The harness's display and prefix, as the tests see them."""

    def __init__(self):
        self.build = os.environ.get("VENNIK_WINE_BUILD") or str(ROOT / "build" / "x86_64")
        self.probe_exe = os.environ.get("VENNIK_PROBE") or str(
            pathlib.Path(self.build) / "tests" / "e2e" / "winprobe.exe")
        self.out = pathlib.Path(os.environ.get("VENNIK_E2E_OUT") or
                                pathlib.Path(self.build) / "tests" / "e2e" / "out")
        self.out.mkdir(parents=True, exist_ok=True)
        self.env = dict(os.environ, VENNIK_WINE_BUILD=self.build)
        status = subprocess.run([str(WINE_HARNESS), "display", "--build", self.build],
                                capture_output=True, text=True, env=self.env)
        self.display = status.stdout.strip()
        if status.returncode != 0 or not self.display:
            raise RuntimeError("the Wine harness is down: run the tests through ctest (fixture "
                               "`wine`) or start it with scripts/wine-harness up")

    # --- the probe -------------------------------------------------------------------

    def probe(self, *args, timeout=30, check=True):
        """Runs winprobe.exe with args; returns its output lines as JSON values."""
        done = subprocess.run([str(WINE_RUN), self.probe_exe, *map(str, args)],
                              capture_output=True, env=self.env, timeout=timeout)
        lines = [json.loads(line) for line in done.stdout.decode("utf-8").splitlines()
                 if line.strip()]
        if check and done.returncode != 0:
            raise AssertionError(f"winprobe {' '.join(map(str, args))} failed "
                                 f"({done.returncode}): {lines} {done.stderr.decode(errors='replace')}")
        return lines

    def screen(self):
        return self.probe("screen")[0]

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
        found = self.probe(*args, timeout=timeout + 30, check=False)
        if not found or "error" in found[0]:
            raise AssertionError(f"no window (caption {caption!r}, class {cls!r}, image {image!r}) "
                                 f"appeared within {timeout:g} s")
        return found[0]

    def post(self, hwnd, msg, wparam=0, lparam=0):
        if not self.probe("post", hwnd, msg, wparam, lparam, check=False)[0].get("ok"):
            raise AssertionError(f"PostMessage({hwnd}, {msg:#x}) failed")

    def send(self, hwnd, msg, wparam=0, lparam=0):
        """SendMessageTimeout; returns the result, or None when the window did not answer."""
        reply = self.probe("send", hwnd, msg, wparam, lparam, check=False)[0]
        return reply["result"] if reply.get("ok") else None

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


class Bitmap:
    """A bottom-up, uncompressed 24-bit BMP file, read as RGB pixels."""

    def __init__(self, path):
        data = pathlib.Path(path).read_bytes()
        offset, = struct.unpack_from("<I", data, 10)
        self.width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
        if bits != 24 or compression != 0:
            raise ValueError(f"{path}: expected an uncompressed 24-bit bitmap")
        self.height = abs(height)
        self._bottom_up = height > 0
        self._stride = (self.width * 3 + 3) & ~3
        self._data, self._offset = data, offset

    def pixel(self, x, y):
        row = self.height - 1 - y if self._bottom_up else y
        i = self._offset + row * self._stride + x * 3
        b, g, r = self._data[i:i + 3]
        return (r, g, b)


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


def _write_png(path, width, height, rgb):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
    pathlib.Path(path).write_bytes(png)
