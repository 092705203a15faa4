"""Vennik.exe as the e2e tests see it: starting it, finding its windows, where its windows
should stand, and its pictures as they should appear on the screen."""

import os
import pathlib
import sys
import time

import driver
from driver import Bitmap, Desktop, wait_for

# The windows' and pictures' measures, shared with the program and the artwork.
sys.path.insert(0, str(driver.ROOT / "resources"))
import measures  # noqa: E402

VENNIK_EXE = os.environ.get("VENNIK_EXE", "")
DIALOGS_EXE = os.environ.get("VENNIK_DIALOGS", "")
ACCPROBE_EXE = os.environ.get("VENNIK_ACCPROBE", "")
DOCS = driver.ROOT / "docs"
RESOURCES = driver.ROOT / "resources"

MASCOT = Bitmap(RESOURCES / "mascot.bmp")
BALLOON = Bitmap(RESOURCES / "balloon.bmp")
ASSENT = Bitmap(RESOURCES / "assent.bmp")
ABOUT = Bitmap(RESOURCES / "about.bmp")

MASCOT_WINDOW = measures.MASCOT_WINDOW
BALLOON_WINDOW = measures.BALLOON_WINDOW
PICTURE_AT = measures.PICTURE_AT  # where the balloon shows its pictures
BALLOON_OFFSET = measures.BALLOON_OFFSET  # the balloon's position relative to the mascot's

BAR_CALLBACK = 1136
# Vennik's icon: its identifier and the message the shell reports clicks on it with,
# to the icon's window (a child of the mascot window).
TRAY_ICON_ID = 1
TRAY_CALLBACK = 0x0466
# The menu's items, top to bottom; a line stands after the first and after the fifth.
MENU_CAPTIONS = ["サインアウト", "一時停止", "応答の記録を開く", "設定ファイルを開く", "Windows の起動時に開始",
                 "About Vennik", "Vennik の終了"]
ABN_STATECHANGE, ABN_POSCHANGED, ABN_FULLSCREENAPP = 0, 1, 2
IDOK, IDYES = 1, 6


def rgb(colorref):
    """A Windows colour value (0x00BBGGRR) as an (r, g, b) tuple."""
    return (colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF)


def placement(screen_w, screen_h, bar_rect):
    """Where the mascot window stands for the taskbar rectangle the shell reports: only a
    bar on the bottom (its top below 0) or on the right (its left beyond 0) counts."""
    left, top, right, bottom = bar_rect
    bar_w = bar_h = 0
    if top > 0:
        bar_h = bottom - top
    elif left > 0:
        bar_w = right - left
    # The corner offsets are the picture's size, not the wider window's.
    picture_w, picture_h = measures.MASCOT_PICTURE
    return (screen_w - bar_w - picture_w, screen_h - bar_h - picture_h)


def compare(shot, reference, origin, expected, size, skip=None):
    """Compares a window's area of `shot` pixel by pixel: `expected(x, y)` gives the colour
    window pixel (x, y) should show, or None where the `reference` screenshot (the screen
    without the window) should show through. Pixels beyond the screen and those for which
    skip(x, y) holds are left out. Returns (pixels compared, list of mismatches)."""
    ox, oy = origin
    compared, wrong = 0, []
    for y in range(size[1]):
        for x in range(size[0]):
            sx, sy = ox + x, oy + y
            if not (0 <= sx < shot.width and 0 <= sy < shot.height) or (skip and skip(x, y)):
                continue
            want = expected(x, y)
            if want is None:
                want = reference.pixel(sx, sy)
            got = shot.pixel(sx, sy)
            compared += 1
            if got != want:
                wrong.append(((x, y), got, want))
    return compared, wrong


def region_of(picture, size):
    """The region Vennik gives a window of `size` showing `picture` at its top-left: every
    pixel but those of row 0, of column 0 and of the picture's background colour (read at
    (0, 0)); the window's pixels beyond the picture are in it."""
    background = picture.pixel(0, 0)
    return {(x, y) for y in range(1, size[1]) for x in range(1, size[0])
            if x >= picture.width or y >= picture.height or picture.pixel(x, y) != background}


def window_region(desk, hwnd):
    """The pixels of a window's region as Windows holds it (GetWindowRgn)."""
    rects = desk.probe("region", hwnd)[0]["rects"]
    return {(x, y) for left, top, right, bottom in rects for y in range(top, bottom) for x in range(left, right)}


def region_difference(got, want):
    """What a region holds beyond another and lacks of it, for a failure message."""
    extra, missing = sorted(got - want), sorted(want - got)
    return f"{len(extra)} pixels too many {extra[:8]}, {len(missing)} missing {missing[:8]}"


def picture_match(shot, origin, bitmap, background=None):
    """The share of the bitmap's pixels that the screenshot shows at origin; with a
    background colour, of those pixels that are not background."""
    ox, oy = origin
    total = same = 0
    for y in range(bitmap.height):
        for x in range(bitmap.width):
            if background is not None and bitmap.pixel(x, y) == background:
                continue
            if 0 <= ox + x < shot.width and 0 <= oy + y < shot.height:
                total += 1
                same += shot.pixel(ox + x, oy + y) == bitmap.pixel(x, y)
    return same / total if total else 0.0


class Vennik:
    """One running Vennik.exe and the handles of its windows."""

    def __init__(self, desk, name=None, program=None):
        """Starts Vennik.exe and waits until it is up; or takes one started elsewhere
        (`program`, a driver.Program), as the bench does to time the start itself."""
        self.desk = desk
        self._selection = None
        if program is not None:
            self.app = program
            return
        if not VENNIK_EXE:
            raise AssertionError("VENNIK_EXE is not set")
        self.app = desk.start(VENNIK_EXE, name=f"vennik-{name}")
        try:
            desk.find(caption="Vennik", image=self.app.image, timeout=20)
            # The first watcher tick hides the window the message loop showed once.
            wait_for("Vennik to hide its mascot after start-up", lambda: not self.mascot()["visible"], timeout=10)
        except BaseException:
            self.stop()
            raise

    def stop(self):
        """Ends Vennik as its own quit does (closing the main window), so that it takes its
        icon away; kills it (this process only, and prunes its icon) when that fails."""
        if self.app.running():
            try:
                self.desk.post(self.mascot()["hwnd"], driver.WM_CLOSE)
                self.app.wait(timeout=15)
            except AssertionError:
                pass
        self.app.stop()

    def windows(self):
        return self.desk.windows(image=self.app.image)

    def _one(self, caption):
        # The application object's window carries the title too, with no size.
        found = [w for w in self.windows() if w["caption"] == caption and w["rect"][2] > w["rect"][0]]
        if len(found) != 1:
            raise AssertionError(f"expected one sized window captioned {caption!r} of Vennik, found {found}")
        return found[0]

    def mascot(self):
        return self._one("Vennik")

    def balloon(self):
        return self._one("Zovovuru")

    def icon_window(self):
        """The window the shell reports clicks on Vennik's icon to."""
        found = [w for w in self.desk.children(self.mascot()["hwnd"]) if w["class"] == "TNotifyWindow"]
        if len(found) != 1:
            raise AssertionError(f"expected one icon window under Vennik's mascot window, found {found}")
        return found[0]

    def click_icon(self, name, when_shown=None):
        """A right click on Vennik's icon as the shell reports it: the icon's callback
        message posted to the icon's window for the button going down and going up. The
        icon itself need not be seen: the mascot stands over it while it is out. With
        when_shown (a window handle), the click waits on the Windows side until that
        window shows, so that it falls inside what the window shows for. Returns the
        probe's program; its "posted" event says when the click went out."""
        args = ["trayclick", self.icon_window()["hwnd"], TRAY_ICON_ID, TRAY_CALLBACK]
        if when_shown is not None:
            args += ["--when-shown", when_shown]
        return self.desk.start(self.desk.probe_exe, *args, name=name)

    def menu(self):
        """Vennik's open popup menu window, or None."""
        return next((w for w in self.windows() if w["class"] == "#32768" and w["visible"]), None)

    def menu_items(self, menu, shot):
        """Where the menu's items are in a screenshot, top to bottom: the (top, bottom) rows
        of each item's ink (its text, a check mark). Another process cannot read a menu's
        items, and the lines between items are lighter than text, so the items are found
        by their ink: dark pixels on the menu's face, and on the selection bar of the item
        under the pointer (Wine 10 selects it as soon as the menu opens there) pixels of
        the selection's text colour. None when the count is not that of MENU_CAPTIONS (the
        menu is not painted yet)."""
        left, top, right, bottom = menu["rect"]
        bar_colours, bar_text = self._selection_colours()
        bands = []
        for y in range(top + 2, bottom - 2):
            row = [shot.pixel(x, y) for x in range(left + 3, right - 3)]
            on_bar = any(p in bar_colours for p in row)
            if not any(p == bar_text if on_bar else sum(p) < 200 for p in row):
                continue
            if bands and y - bands[-1][1] <= 2:  # a gap inside a line of text
                bands[-1][1] = y
            else:
                bands.append([y, y])
        return [tuple(b) for b in bands] if len(bands) == len(MENU_CAPTIONS) else None

    def _selection_colours(self):
        """The colours of a menu's selection bar (COLOR_MENUHILIGHT for flat menus,
        COLOR_HIGHLIGHT for the others) and of the text on it; asked once."""
        if self._selection is None:
            screen = self.desk.screen()
            self._selection = ({rgb(screen["menuhilight"]), rgb(screen["highlight"])}, rgb(screen["highlighttext"]))
        return self._selection

    def right_click_icon(self, at, timeout=20, answer_within=5):
        """A real right click on Vennik's icon at `at` (a point, or a function that
        finds it anew for each click); returns the menu it opened. Under load Wine now
        and then loses a click on the notification area: a click the menu does not
        answer within answer_within seconds is given again, within one deadline."""
        deadline = time.monotonic() + timeout
        clicks = 0
        while True:
            point = at() if callable(at) else at
            self.desk.xdotool("mousemove", *point, "click", "3")
            clicks += 1
            try:
                return wait_for("the tray menu (#32768) to open", self.menu,
                                timeout=max(0.1, min(answer_within, deadline - time.monotonic())))
            except AssertionError:
                if time.monotonic() >= deadline:
                    raise AssertionError(f"timed out after {timeout:g} s waiting for the tray menu (#32768) to "
                                         f"open on {clicks} right clicks on Vennik's icon") from None

    def pick(self, menu, caption):
        """Clicks the menu's item of that caption; returns the time just before the click,
        before which nothing the choice sets off can start. (Wine's menu takes no keys
        here: the foreground window is Vennik's hidden main window, and xdotool's keys get
        lost.)"""
        left, top, right, bottom = menu["rect"]
        items = wait_for(f"the menu's {len(MENU_CAPTIONS)} items painted",
                         lambda: self.menu_items(menu, self.desk.screenshot("menu-pick")), timeout=5)
        y0, y1 = items[MENU_CAPTIONS.index(caption)]
        clicked = time.monotonic()
        self.desk.xdotool("mousemove", (left + right) // 2, (y0 + y1) // 2, "click", "1")
        return clicked

    def tool_windows(self):
        """The hidden top-level tool windows of Vennik: its app-bar window is one of them."""
        return [w for w in self.windows()
                if not w["visible"] and w["exstyle"] & driver.WS_EX_TOOLWINDOW
                and w["caption"] not in ("Vennik", "Zovovuru")]


def expected_mascot_origin(desk):
    """The placement for what this desktop's shell reports for its taskbar."""
    screen = desk.screen()
    bar = desk.probe("taskbarpos")[0]
    return placement(screen["cx"], screen["cy"], bar["rc"]), screen, bar


def appdata_folder(desk, kind="Roaming"):
    """%APPDATA% of the harness's prefix, seen from Linux: where Vennik's settings file goes;
    with kind "Local", %LOCALAPPDATA%: where its record of answers goes."""
    users = pathlib.Path(desk.build) / "wine-prefix" / "drive_c" / "users"
    found = [p / "AppData" / kind for p in users.iterdir()
             if p.name != "Public" and (p / "AppData" / kind).is_dir()]
    if len(found) != 1:
        raise AssertionError(f"expected one user's AppData\\{kind} in {users}, found {found}")
    return found[0]


class Record:
    """Vennik's record of answers in the harness's prefix, read as its lines' columns."""

    def __init__(self, desk):
        self.path = appdata_folder(desk, "Local") / "Vennik" / "Vennik.log"

    def lines(self):
        """Each line's columns, the header's first; [] while there is no record."""
        if not self.path.exists():
            return []
        # Bytes, not text: Python's text mode would take the CR LF apart.
        text = self.path.read_bytes().decode("utf-8-sig").rstrip("\r\n")
        return [line.split("\t") for line in text.split("\r\n")]

    def new_line_for(self, title, after, timeout=10):
        """The columns of the first line past the first `after` lines whose title is
        `title`, once it is there: a line the record held before does not count. A line
        comes once the linger after the press is over."""
        def line():
            return next((cols for cols in self.lines()[after:] if len(cols) == 6 and cols[2] == title), None)
        return wait_for(f"the record's line for {title!r}", line, timeout=timeout)


def start_with_settings(test, desk, path, text, name):
    """Writes the settings file `path` (in place, as Notepad saves) and starts Vennik under
    it; Vennik stops when `test` ends."""
    path.write_bytes(text.encode("utf-8"))
    v = Vennik(desk, name)
    test.addCleanup(v.stop)
    return v


def settings_file(test_class):
    """Vennik's settings file in %APPDATA% for the tests of `test_class` (which has its
    `desk`). The other e2e tests share this prefix: the file goes when the class ends."""
    path = appdata_folder(test_class.desk) / "Vennik" / "Vennik.ini"
    path.parent.mkdir(exist_ok=True)
    test_class.addClassCleanup(lambda: path.unlink(missing_ok=True))
    return path


def start_dialog(desk, *args, name):
    if not DIALOGS_EXE:
        raise AssertionError("VENNIK_DIALOGS is not set")
    return desk.start(DIALOGS_EXE, *args, name=name)


def start_accprobe(test, desk, *args, name):
    """Starts the probe that serves accessible trees (stopped when `test` ends) and waits
    for its window; returns the program and its "shown" report."""
    if not ACCPROBE_EXE:
        raise AssertionError("VENNIK_ACCPROBE is not set")
    p = desk.start(ACCPROBE_EXE, *args, name=name)
    test.addCleanup(p.stop)
    return p, p.wait_event("shown", timeout=20)


def answered_box(test, desk, caption, name):
    """A message box with OK and キャンセル, shown, and the result it ended with (its
    "result" event): answered, as the tests that start it expect."""
    box = start_dialog(desk, "msgbox", "okcancel", "--caption", caption, "--text", "x", name=name)
    test.addCleanup(box.stop)
    box.wait_event("shown", timeout=20)
    return box.wait_event("result", timeout=10)


def timed_screenshots(desk, name, until, timeout):
    """Takes screenshots one after another until until(shot) holds; returns that shot and
    the timeline [(start, end, shot)] in seconds of time.monotonic()."""
    timeline = []
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        start = time.monotonic()
        shot = desk.screenshot(f"{name}-{len(timeline):02d}")
        timeline.append((start, time.monotonic(), shot))
        if until(shot):
            return shot, timeline
    raise AssertionError(f"no screenshot within {timeout:g} s showed {name}")


def describe_mismatches(wrong, limit=8):
    return "; ".join(f"window pixel {p}: screen {got}, expected {want}" for p, got, want in wrong[:limit])


__all__ = ["Desktop", "Vennik", "wait_for"]
