"""What the user steers from Vennik's tray, under Wine:

- "一時停止" from the menu: a message box stays unanswered for 3 s; chosen again, the box
  is answered. The same with a real double-click on the icon, with a screenshot of the
  paused icon, which differs from the running one;
- after an answer, the record's last line names the probe program, the box's title, its
  button and "pressed";
- "応答の記録を開く" shows a Notepad window with the record (Wine associates nothing with
  .log files: Vennik falls back on Notepad);
- "Windows の起動時に開始" writes the Run value (as `wine reg query` shows it) and choosing it
  again removes it. No Run value is left behind in the prefix: `wineboot` would run it."""

import pathlib
import subprocess
import time
import unittest

import driver
import vennik
from vennik import Desktop, Record, Vennik, appdata_folder, start_dialog, wait_for

RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
WM_CLOSE = 0x0010


def reg(desk, *args):
    """`wine reg ...` in the harness's prefix; the completed process."""
    return subprocess.run([*desk.launcher, "reg", *args], env=desk.env, capture_output=True, timeout=60)


class Controls(unittest.TestCase):
    def setUp(self):
        self.desk = Desktop()
        self.tray = self.desk.tray()
        self.slot = self.tray.in_use(self.desk.screenshot(f"{self.id_short()}-tray-before"))
        self.vennik = Vennik(self.desk, self.id_short())
        self.addCleanup(self.vennik.stop)
        self.icon_at = self.tray.centre(self.slot)
        wait_for("Vennik's icon in the notification area",
                 lambda: self.tray.shown(self.desk.screenshot(f"{self.id_short()}-tray-icon"), self.slot))

    def id_short(self):
        return self._testMethodName.removeprefix("test_")[:24]

    def choose(self, caption):
        """Opens the menu with a real right click on the icon and picks the item."""
        self.assertFalse(self.vennik.mascot()["visible"], "the mascot stands over the icon")
        self.vennik.pick(self.vennik.right_click_icon(self.icon_at), caption)
        wait_for("the menu to close", lambda: self.vennik.menu() is None, timeout=10)

    def box(self, name):
        box = start_dialog(self.desk, "msgbox", "okcancel", "--caption", f"e2e {name}", "--text", "続けますか?",
                           name=f"controls-{name}")
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        return box

    def assert_unanswered_for(self, seconds, box):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertFalse(self.vennik.mascot()["visible"], "the mascot came out while paused")
        self.assertTrue(box.running(), "the box was answered while paused")
        self.assertIsNone(box.event("result"), box.output())

    def icon_pixels(self, name):
        shot = self.desk.screenshot(f"{self.id_short()}-{name}")
        left, top, width, height = self.tray.box(self.slot)
        shot.save_crop(self.desk.out / f"{self.id_short()}-{name}-icon.png", left, top, width, height)
        return [shot.pixel(x, y) for y in range(top, top + height) for x in range(left, left + width)]

    def test_pause_from_the_menu_keeps_a_box_unanswered_until_resumed(self):
        self.choose("一時停止")
        box = self.box("paused")
        self.assert_unanswered_for(3.0, box)
        resumed = time.monotonic()
        self.choose("一時停止")
        result = box.wait_event("result", timeout=10)
        self.assertEqual(result["result"], vennik.IDOK)
        print(f"\nresumed: the box answered {(time.monotonic() - resumed) * 1000:.0f} ms after the choice")

        # The record's last line: the probe program, the box's title, its button, pressed.
        # The line comes once the linger is over; an earlier run in this prefix may have
        # left a line of the same title, so the wait is for the last line to be this one.
        record = Record(self.desk)

        def last_line():
            lines = record.lines()
            return lines[-1] if lines and len(lines[-1]) > 2 and lines[-1][2] == "e2e paused" else None
        last = wait_for("the record to hold the answer", last_line, timeout=5)
        print(f"the record's last line: {last}")
        self.assertEqual(len(last), 6, last)
        self.assertRegex(last[0], r"^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d$")
        self.assertEqual(last[1].lower(), pathlib.Path(vennik.DIALOGS_EXE).name.lower())
        self.assertEqual(last[2:], ["e2e paused", "OK", "Button", "pressed"])

    def test_double_click_on_the_icon_pauses_with_the_paused_icon(self):
        running = self.icon_pixels("running")
        # Wine reports a double-click as down, up, double-click, up: one switch.
        self.desk.xdotool("mousemove", *self.icon_at, "click", "--repeat", "2", "--delay", "120", "1")
        paused = wait_for("the paused icon", lambda: (lambda p: p if p != running else None)(
            self.icon_pixels("paused")), timeout=5)
        changed = sum(1 for a, b in zip(running, paused) if a != b)
        print(f"\nthe paused icon differs from the running one in {changed} of {len(paused)} pixels "
              f"(see {self.desk.out / (self.id_short() + '-paused-icon.png')})")
        box = self.box("dblclick")
        self.assert_unanswered_for(3.0, box)
        self.desk.xdotool("mousemove", *self.icon_at, "click", "--repeat", "2", "--delay", "120", "1")
        self.assertEqual(box.wait_event("result", timeout=10)["result"], vennik.IDOK)
        wait_for("the running icon again", lambda: self.icon_pixels("resumed") == running, timeout=5)

    def test_open_the_record_shows_notepad(self):
        self.choose("応答の記録を開く")
        notepad = self.desk.find(cls="Notepad", timeout=20)
        self.addCleanup(lambda: self.desk.post(notepad["hwnd"], WM_CLOSE) if self.desk.exists(notepad["hwnd"])
                        else None)
        print(f"\nNotepad shows {notepad['caption']!r}")
        self.assertIn("Vennik", notepad["caption"])
        self.assertTrue((appdata_folder(self.desk, "Local") / "Vennik" / "Vennik.log").exists())

    def test_start_with_windows_writes_the_run_value_and_removes_it(self):
        # Whatever happens here, no Run value stays in the prefix.
        self.addCleanup(reg, self.desk, "delete", RUN_KEY, "/v", "Vennik", "/f")
        self.choose("Windows の起動時に開始")
        query = wait_for("the Run value", lambda: (lambda q: q if q.returncode == 0 else None)(
            reg(self.desk, "query", RUN_KEY, "/v", "Vennik")), timeout=10)
        shown = query.stdout.decode("utf-8", "replace")
        print(f"\nwine reg query: {shown.strip()}")
        self.assertIn("Vennik.exe\"", shown)
        self.assertIn("REG_SZ", shown)
        self.choose("Windows の起動時に開始")
        wait_for("the Run value to go",
                 lambda: reg(self.desk, "query", RUN_KEY, "/v", "Vennik").returncode != 0, timeout=10)


if __name__ == "__main__":
    unittest.main()
