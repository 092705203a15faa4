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
import pathlib
import sys
import time

# The harness the e2e tests use: programs under Wine, the probe, the screen, the tray.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "e2e"))
# The windows' and pictures' measures, shared with the program and the artwork.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "resources"))
import driver  # noqa: E402
import measures  # noqa: E402
import xscreen  # noqa: E402
from driver import wait_for  # noqa: E402

CROP = (640, 240)  # the lower-right part of the screen that the screenshots keep
BALLOON_SIZE = measures.BALLOON_WINDOW
BALLOON_OFFSET = measures.BALLOON_OFFSET  # the balloon stands this far from the mascot's top-left
PICTURE_AT = measures.PICTURE_AT  # where the balloon shows its pictures
ASSENT_SIZE = measures.ASSENT_PICTURE
BALLOON_WHITE = [(150, 50), (20, 60), (220, 15)]  # inside the balloon's outline
SHOWN = 0.3  # share of a window's area that differs from the screen behind: shown
GONE = 0.02  # ... and at most this share: gone again
TEXT_PIXELS = 50  # black pixels more than the empty balloon has: the text shows
ASSENT_SHOT_AT = 900  # ms after the find: the picture shows from +700 to +1800
IDOK = 1


class DemoError(Exception):
    pass


def now_ms():
    # Wine's GetTickCount counts this clock's milliseconds, so the box's own time stamps
    # and the grabs share one time line.
    return time.clock_gettime(time.CLOCK_MONOTONIC_RAW) * 1000.0


# --- the demo --------------------------------------------------------------------------

class Demo:
    def __init__(self, opts):
        self.out = pathlib.Path(opts.out)
        self.desk = driver.Desktop(display=opts.display, probe=opts.probe, out=opts.out)
        self.screen = xscreen.Screen(opts.display)
        self.opts = opts
        self.vennik = None
        self.box = None

    def say(self, text):
        print(text, flush=True)

    def mascot(self):
        # The application object's window carries the title too, but has no size.
        for w in self.desk.probe("windows", "--image", pathlib.Path(self.opts.vennik).name, check=False):
            if w.get("class") == "TForm" and w.get("caption") == "Vennik":
                return w
        return None

    def start_vennik(self):
        self.vennik = self.desk.start(self.opts.vennik, name="vennik")
        self.say(f"started Vennik.exe (its output: {self.vennik.log})")

        def up():
            if self.vennik.exit_code() is not None:
                raise DemoError(f"Vennik ended early with exit code {self.vennik.exit_code()}: "
                                f"{self.vennik.output().strip()}")
            m = self.mascot()
            return m if m and not m["visible"] else None
        # The message loop shows the mascot window once; the first watcher tick hides it.
        window = wait_for("Vennik's mascot window (shown once at start, then hidden)", up, timeout=30, interval=0.2)
        # In this prefix of its own, Vennik's icon is the first, the rightmost.
        tray = self.desk.tray()
        wait_for("Vennik's icon in the notification area",
                 lambda: tray.shown(self.screen.grab(*tray.area()), 0), timeout=10, interval=0.05)
        self.say(f"Vennik is up: mascot window {window['hwnd']} at {window['rect'][:2]} (hidden), "
                 f"icon in the notification area at {tray.box(0)[:2]}")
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

        self.box = self.desk.start(self.opts.dialogs, "msgbox", "okcancel", "--caption", "Vennik demo",
                                   "--text", "保存しますか?", name="dialog")
        self.say("opened a message box with OK and キャンセル")
        frames, found, empty, assent, assent_shot, hidden = [], None, None, None, None, None
        empty_black = None
        shown_seen = None  # when this side first read the box's "shown" line
        deadline = now_ms() + 25000
        while hidden is None:
            f = grab()
            frames.append(f)
            if shown_seen is None and self.box.event("shown"):
                shown_seen = now_ms()
            if self.box.exit_code() is not None and not self.box.event("result"):
                raise DemoError(f"dialogs.exe ended with {self.box.exit_code()} and no result: "
                                f"{self.box.output().strip()}")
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
        self.box.wait(timeout=10)
        shown, result = self.box.event("shown"), self.box.event("result")
        if not shown or not result:
            raise DemoError(f"dialogs.exe did not report its box: {self.box.output().strip()}")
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
        self.desk.post(window["hwnd"], driver.WM_CLOSE)
        rc = self.vennik.wait(timeout=10)
        self.say(f"Vennik ended with exit code {rc}")
        return rc

    def stop(self):
        for p in (self.box, self.vennik):
            if p is not None:
                p.stop()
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
    except (DemoError, AssertionError, RuntimeError) as failure:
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
