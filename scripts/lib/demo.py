"""The demo that scripts/run.sh runs when there is no display: Vennik on a virtual display
answering one real message box, measured and photographed.

It starts Vennik.exe, waits for its window and its notification icon, opens an OK/キャンセル
box (dialogs.exe), and then grabs the lower-right 640x240 of the screen over and over
straight from the X server: a probe call under Wine takes some 400 ms, far too slow for
the 700 ms the balloon stays empty, while one grab takes a few. From the grabs it tells
when the mascot and balloon appear, when 「Vennik」 shows in the balloon and when both are
gone, and it saves two of them as PNG files. Last it closes Vennik as its quit command
does (closing the mascot window) and reports Vennik's exit code.

Exit code: 0 when every step happened in time, 1 with a line saying what did not.
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import time
import zlib

CROP = (640, 240)  # the lower-right part of the screen that the screenshots keep
BALLOON_SIZE = (277, 71)
BALLOON_OFFSET = (-300, -20)  # the balloon stands this far from the mascot's top-left
PICTURE_AT = (10, 10)  # where the balloon shows its pictures
ASSENT_SIZE = (101, 31)
BALLOON_WHITE = [(150, 50), (20, 60), (220, 15)]  # inside the balloon's outline
SHOWN = 0.3  # share of a window's area that differs from the screen behind: shown
GONE = 0.02  # ... and at most this share: gone again
TEXT_PIXELS = 50  # black pixels more than the empty balloon has: the text shows
ASSENT_SHOT_AT = 900  # ms after the find: the picture shows from +700 to +1800
IDOK = 1
WM_CLOSE = 0x0010


class DemoError(Exception):
    pass


def now_ms():
    # Wine's GetTickCount counts this clock's milliseconds, so the box's own time stamps
    # and the grabs share one time line.
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000.0


# --- the X server ----------------------------------------------------------------------

class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Screen:
    """Grabs of the display's root window as 32-bit little-endian pixels (B, G, R, x)."""

    def __init__(self, display):
        name = ctypes.util.find_library("X11") or "libX11.so.6"
        self._x = x = ctypes.CDLL(name)
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XDisplayWidth.argtypes = x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x.XGetImage.restype = ctypes.POINTER(_XImage)
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._dpy = x.XOpenDisplay(display.encode())
        if not self._dpy:
            raise DemoError(f"cannot open the X display {display}")
        self._root = x.XDefaultRootWindow(self._dpy)
        self.width = x.XDisplayWidth(self._dpy, 0)
        self.height = x.XDisplayHeight(self._dpy, 0)

    def grab(self, left, top, width, height):
        image = self._x.XGetImage(self._dpy, self._root, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            raise DemoError("XGetImage failed")
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise DemoError(f"the display has {im.bits_per_pixel} bits per pixel; expected 32")
            rows = ctypes.string_at(im.data, im.bytes_per_line * height)
            stride = im.bytes_per_line
        finally:
            self._x.XDestroyImage(image)
        return Frame(left, top, width, height, rows, stride)

    def close(self):
        self._x.XCloseDisplay(self._dpy)


class Frame:
    """One grab, addressed in screen coordinates; taken at `t` (ms, now_ms clock)."""

    def __init__(self, left, top, width, height, data, stride):
        self.left, self.top, self.width, self.height = left, top, width, height
        self._data, self._stride = data, stride
        self.t = 0.0

    def _row(self, y, x0, x1):
        """The pixels (x0..x1) of screen row y, clipped to the frame."""
        x0, x1 = max(x0, self.left), min(x1, self.left + self.width)
        if not (self.top <= y < self.top + self.height) or x0 >= x1:
            return b""
        start = (y - self.top) * self._stride + (x0 - self.left) * 4
        return self._data[start:start + (x1 - x0) * 4]

    def pixel(self, x, y):
        p = self._row(y, x, x + 1)
        return (p[2], p[1], p[0]) if p else None

    def differs(self, other, rect, step=3):
        """The share of the pixels of rect (left, top, w, h), sampled every `step`, that
        differ between this frame and `other`."""
        left, top, w, h = rect
        total = changed = 0
        for y in range(top, top + h, step):
            a, b = self._row(y, left, left + w), other._row(y, left, left + w)
            for i in range(0, min(len(a), len(b)), 4 * step):
                total += 1
                changed += a[i:i + 3] != b[i:i + 3]
        return changed / total if total else 0.0

    def black(self, rect):
        left, top, w, h = rect
        count = 0
        for y in range(top, top + h):
            row = self._row(y, left, left + w)
            count += bytes(b | g | r for b, g, r in zip(row[0::4], row[1::4], row[2::4])).count(0)
        return count

    def save_png(self, path):
        rgb = bytearray(self.width * self.height * 3)
        for y in range(self.height):
            row = self._data[y * self._stride:y * self._stride + self.width * 4]
            out = y * self.width * 3
            rgb[out:out + self.width * 3:3] = row[2::4]
            rgb[out + 1:out + self.width * 3:3] = row[1::4]
            rgb[out + 2:out + self.width * 3:3] = row[0::4]
        write_png(path, self.width, self.height, bytes(rgb))


def write_png(path, width, height, rgb):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    stride = width * 3
    raw = b"".join(b"\0" + rgb[y * stride:(y + 1) * stride] for y in range(height))
    pathlib.Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" +
                                   chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                                   chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


# --- Windows programs --------------------------------------------------------------------

class Wine:
    def __init__(self, display, probe_exe):
        self.env = dict(os.environ, DISPLAY=display)
        self.loader = os.environ.get("WINELOADER") or "wine"
        self.probe_exe = probe_exe

    def probe(self, *args, timeout=30):
        # Output to a file, not a pipe: a probe call may be the one that starts Wine's
        # services and desktop, which inherit its output and outlive it.
        with tempfile.TemporaryFile() as out:
            p = subprocess.Popen([self.loader, self.probe_exe, *map(str, args)], env=self.env,
                                 stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.DEVNULL)
            try:
                p.wait(timeout=timeout)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                raise DemoError(f"winprobe {args[0]} did not answer within {timeout} s") from None
            out.seek(0)
            text = out.read().decode("utf-8", "replace")
        lines = []
        for line in text.splitlines():
            try:
                lines.append(json.loads(line))
            except ValueError:
                pass
        return lines

    def start(self, exe, args, log):
        with open(log, "wb") as out:
            return subprocess.Popen([self.loader, exe, *args], env=self.env, stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=subprocess.STDOUT)


def poll(what, predicate, timeout, interval=0.05):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise DemoError(f"timed out after {timeout:g} s waiting for {what}")
        time.sleep(interval)


def events(log):
    found = []
    try:
        text = pathlib.Path(log).read_text(errors="replace")
    except OSError:
        return found
    for line in text.splitlines():
        if line.startswith("{") and line.endswith("}"):
            try:
                found.append(json.loads(line))
            except ValueError:
                pass
    return found


def event(log, kind):
    return next((e for e in events(log) if e.get("event") == kind), None)


# --- the demo --------------------------------------------------------------------------

class Demo:
    def __init__(self, opts):
        self.out = pathlib.Path(opts.out)
        self.wine = Wine(opts.display, opts.probe)
        self.screen = Screen(opts.display)
        self.opts = opts
        self.vennik = None
        self.box = None

    def say(self, text):
        print(text, flush=True)

    def mascot(self):
        # The application object's window carries the title too, but has no size.
        for w in self.wine.probe("windows", "--image", pathlib.Path(self.opts.vennik).name):
            if w.get("class") == "TForm" and w.get("caption") == "Vennik":
                return w
        return None

    def start_vennik(self):
        log = self.out / "vennik.log"
        self.vennik = self.wine.start(self.opts.vennik, [], log)
        self.say(f"started Vennik.exe (its output: {log})")

        def up():
            if self.vennik.poll() is not None:
                raise DemoError(f"Vennik ended early with exit code {self.vennik.returncode}: "
                                f"{log.read_text(errors='replace').strip()}")
            m = self.mascot()
            return m if m and not m["visible"] else None
        # The message loop shows the mascot window once; the first watcher tick hides it.
        window = poll("Vennik's mascot window (shown once at start, then hidden)", up, timeout=30, interval=0.2)
        screen = self.wine.probe("screen")
        tray = screen[0].get("tray") if screen else None
        if not tray or not tray.get("visible"):
            raise DemoError(f"the virtual desktop shows no taskbar: {screen}")
        left, top, right, _ = tray["rect"]
        # Wine draws the first icon 16x16 at the right end of its taskbar.
        icon = (right - 18, top + 2, 16, 16)

        def icon_shown():
            f = self.screen.grab(left, top, right - left, 20)
            face = f.pixel(left + (right - left) // 2, top + 10)
            return sum(1 for y in range(icon[1], icon[1] + 16) for x in range(icon[0], icon[0] + 16)
                       if f.pixel(x, y) != face) >= 30
        poll("Vennik's icon in the notification area", icon_shown, timeout=10)
        self.say(f"Vennik is up: mascot window {window['hwnd']} at {window['rect'][:2]} (hidden), "
                 f"icon in the notification area at {icon[:2]}")
        return window

    def run(self):
        window = self.start_vennik()
        mx, my = window["rect"][:2]
        mascot = (mx, my, window["client"][0], window["client"][1])
        bx, by = mx + BALLOON_OFFSET[0], my + BALLOON_OFFSET[1]
        balloon = (bx, by) + BALLOON_SIZE
        picture = (bx + PICTURE_AT[0], by + PICTURE_AT[1]) + ASSENT_SIZE
        crop = (self.screen.width - CROP[0], self.screen.height - CROP[1]) + CROP

        def grab():
            t = now_ms()
            f = self.screen.grab(*crop)
            f.t = t
            return f

        def balloon_shown(f):
            return (f.differs(reference, balloon) >= SHOWN and
                    all(f.pixel(bx + x, by + y) == (255, 255, 255) for x, y in BALLOON_WHITE))

        reference = grab()

        log = self.out / "dialog.log"
        self.box = self.wine.start(self.opts.dialogs, ["msgbox", "okcancel", "--caption", "Vennik demo",
                                                       "--text", "保存しますか?"], log)
        self.say("opened a message box with OK and キャンセル")
        frames, found, empty, assent, assent_shot, hidden = [], None, None, None, None, None
        empty_black = None
        shown_seen = None  # when this side first read the box's "shown" line
        deadline = now_ms() + 25000
        while hidden is None:
            f = grab()
            frames.append(f)
            if shown_seen is None and event(log, "shown"):
                shown_seen = now_ms()
            if self.box.poll() is not None and not event(log, "result"):
                raise DemoError(f"dialogs.exe ended with {self.box.returncode} and no result: "
                                f"{log.read_text(errors='replace').strip()}")
            mascot_on = f.differs(reference, mascot) >= SHOWN
            balloon_on = balloon_shown(f)
            if found is None:
                if mascot_on or balloon_on:
                    found = f
            if found is not None and empty is None and mascot_on and balloon_on:
                empty, empty_black = f, f.black(picture)
                if empty_black > ASSENT_SIZE[0] * ASSENT_SIZE[1] // 2:
                    raise DemoError("the balloon's picture area is mostly black")
            if empty is not None and assent is None and f.black(picture) >= empty_black + TEXT_PIXELS:
                assent = f
                if assent is empty:
                    raise DemoError("no grab showed the balloon empty")
            if assent is not None and assent_shot is None and f.t - found.t >= ASSENT_SHOT_AT:
                if f.black(picture) >= empty_black + TEXT_PIXELS and mascot_on and balloon_on:
                    assent_shot = f
            if found is not None and f is not found and (
                    f.differs(reference, mascot) <= GONE and f.differs(reference, balloon) <= GONE):
                hidden = f
            if now_ms() > deadline:
                stage = ("the mascot and balloon to appear" if found is None else
                         "「Vennik」 in the balloon" if assent is None else "the mascot and balloon to vanish")
                raise DemoError(f"timed out waiting for {stage}")
            time.sleep(0.003)

        for name, f in (("empty balloon", empty), ("assent picture", assent_shot)):
            if f is None:
                raise DemoError(f"no grab showed the mascot with the {name}")
        try:
            self.box.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise DemoError("the message box is still open 10 s after the mascot vanished") from None
        shown, result = event(log, "shown"), event(log, "result")
        if not shown or not result:
            raise DemoError(f"dialogs.exe did not report its box: {log.read_text(errors='replace').strip()}")
        if result["result"] != IDOK:
            raise DemoError(f"the message box returned {result['result']}, not IDOK (1)")

        # The box's own tick count marks its appearance; it is read a little later here.
        t0 = float(shown["t"])
        lag = (shown_seen % 2 ** 32) - t0 if shown_seen is not None else None
        if lag is None or not -50 <= lag <= 3000:
            t0 = shown_seen if shown_seen is not None else found.t
            clock = "the moment this side read the box's report (its tick count did not match this clock)"
        else:
            t0 = shown_seen - lag
            clock = "the box's own tick count when it was activated"

        def at(f):
            return f.t - t0

        def before(f):
            i = frames.index(f)
            return f" (previous grab {at(frames[i - 1]):+.0f})" if i else ""

        shots = []
        for name, f in (("empty", empty), ("assent", assent_shot)):
            path = self.out / f"demo-{name}.png"
            f.save_png(path)
            shots.append((name, f, path))
        spans = [b.t - a.t for a, b in zip(frames, frames[1:])]
        self.say(f"\ntimeline, ms from the dialog's appearance ({clock}):")
        self.say(f"  found   {at(found):+6.0f}  mascot and balloon on screen{before(found)}")
        self.say(f"  assent  {at(assent):+6.0f}  「Vennik」 in the balloon: its text pixels first in a screen "
                 f"grab{before(assent)}")
        self.say(f"  press   {result['ms']:+6d}  the box returned IDOK (its own tick count)")
        self.say(f"  hidden  {at(hidden):+6.0f}  mascot and balloon gone{before(hidden)}")
        self.say(f"  ({len(frames)} grabs of {crop[2]}x{crop[3]} at ({crop[0]}, {crop[1]}), "
                 f"{sum(spans) / len(spans):.0f} ms apart on average, {max(spans):.0f} at most)")
        self.say("screenshots (lower-right 640x240 of the screen):")
        for name, f, path in shots:
            self.say(f"  {name + ':':8s}{at(f):+6.0f} ms  {path}")
        return window

    def close_vennik(self, window):
        self.say("\nclosing Vennik as its quit command does (WM_CLOSE to the mascot window)")
        self.wine.probe("post", window["hwnd"], WM_CLOSE, 0, 0)
        try:
            rc = self.vennik.wait(timeout=10)
        except subprocess.TimeoutExpired:
            raise DemoError("Vennik still runs 10 s after its window was closed") from None
        self.say(f"Vennik ended with exit code {rc}")
        return rc

    def stop(self):
        for p in (self.box, self.vennik):
            if p is not None and p.poll() is None:
                p.kill()
                p.wait()
        self.screen.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    for name in ("display", "vennik", "dialogs", "probe", "out"):
        parser.add_argument(f"--{name}", required=True)
    opts = parser.parse_args()
    demo = None
    try:
        demo = Demo(opts)
        window = demo.run()
        rc = demo.close_vennik(window)
    except DemoError as failure:
        print(f"demo: {failure}", file=sys.stderr, flush=True)
        return 1
    except KeyboardInterrupt:
        print("demo: interrupted", file=sys.stderr, flush=True)
        return 130
    finally:
        if demo:
            demo.stop()
    return 0 if rc == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
