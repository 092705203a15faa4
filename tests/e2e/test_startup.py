"""Vennik.exe starts as a borderless, top-most 120x128 mascot window without a taskbar
button; the window menu's close leaves it running, WM_CLOSE ends it cleanly."""

import os
import time
import unittest

import driver
from driver import Desktop, wait_for

VENNIK_EXE = os.environ.get("VENNIK_EXE", "")


class VennikRunning:
    """Starts Vennik.exe and finds its mascot window; `owner` is the test or its class,
    whichever holds the program for its lifetime."""

    @staticmethod
    def start_vennik(owner, name):
        if not VENNIK_EXE:
            raise AssertionError("VENNIK_EXE is not set")
        owner.desk = Desktop()
        owner.app = owner.desk.start(VENNIK_EXE, name=f"vennik-{name}")
        cleanup = owner.addClassCleanup if isinstance(owner, type) else owner.addCleanup
        cleanup(owner.app.stop)
        owner.desk.find(caption="Vennik", image=owner.app.image, timeout=20)
        owner.form = VennikRunning.mascot_window(owner.desk, owner.app)

    @staticmethod
    def mascot_window(desk, app):
        """The top-level window captioned "Vennik". The application object's own window
        may carry the same title: it owns the mascot and has no size."""
        mine = desk.windows(image=app.image)
        named = [w for w in mine if w["caption"] == "Vennik"]
        handles = {w["hwnd"] for w in named}
        if len(named) > 1:
            named = [w for w in named if w["owner"] in handles] or named
        if len(named) > 1:
            named = [w for w in named if w["rect"][2] > w["rect"][0]] or named
        if len(named) != 1:
            raise AssertionError(f"cannot tell the mascot window among {mine}")
        return named[0]

    def assert_still_running(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            self.assertTrue(self.app.running(), f"Vennik ended:\n{self.app.output()}")
            time.sleep(0.1)
        self.assertTrue(self.desk.exists(self.form["hwnd"]), "the mascot window was destroyed")
        self.assertIsNotNone(self.desk.send(self.form["hwnd"], driver.WM_NULL),
                             "the mascot window no longer answers messages")


class MascotWindow(VennikRunning, unittest.TestCase):
    """Read-only looks at one running Vennik."""

    @classmethod
    def setUpClass(cls):
        cls.start_vennik(cls, "window")

    def test_is_borderless(self):
        style, ex = self.form["style"], self.form["exstyle"]
        for name, bit in [("WS_BORDER", driver.WS_BORDER), ("WS_DLGFRAME", driver.WS_DLGFRAME),
                          ("WS_THICKFRAME", driver.WS_THICKFRAME)]:
            with self.subTest(style=name):
                self.assertFalse(style & bit, f"style {style:#010x} has {name}")
        for name, bit in [("WS_EX_DLGMODALFRAME", driver.WS_EX_DLGMODALFRAME),
                          ("WS_EX_WINDOWEDGE", driver.WS_EX_WINDOWEDGE),
                          ("WS_EX_CLIENTEDGE", driver.WS_EX_CLIENTEDGE),
                          ("WS_EX_STATICEDGE", driver.WS_EX_STATICEDGE)]:
            with self.subTest(exstyle=name):
                self.assertFalse(ex & bit, f"ex-style {ex:#010x} has {name}")
        left, top, right, bottom = self.form["rect"]
        self.assertEqual([right - left, bottom - top], self.form["client"],
                         "the window has a non-client area")

    def test_is_top_most(self):
        self.assertTrue(self.form["exstyle"] & driver.WS_EX_TOPMOST,
                        f"ex-style {self.form['exstyle']:#010x} lacks WS_EX_TOPMOST")

    def test_client_area_is_120_by_128(self):
        self.assertEqual(self.form["client"], [120, 128])

    def test_shows_no_taskbar_button(self):
        # Sampled over the start-up, while the mascot is shown once and hidden again.
        deadline = time.monotonic() + 2.0
        while time.monotonic() < deadline:
            mine = self.desk.windows(image=self.app.image)
            self.assertEqual([w for w in mine if w["taskbar"]], [],
                             "these windows of Vennik get a taskbar button")
        # Wine's taskbar keeps a button per window, its id the window's handle.
        screen = self.desk.screen()
        if screen["tray"] and screen["tray"]["visible"]:
            handles = {w["hwnd"] for w in self.desk.windows(image=self.app.image)}
            shown = [b for b in self.desk.children(screen["tray"]["hwnd"])
                     if b["id"] in handles and b["visible"]]
            self.assertEqual(shown, [], "Wine's taskbar shows a button for Vennik")


class Closing(VennikRunning, unittest.TestCase):
    def setUp(self):
        self.start_vennik(self, self._testMethodName)

    def test_window_menu_close_leaves_it_running(self):
        # Sent, not posted: the command has been handled when the look begins.
        self.assertIsNotNone(self.desk.send(self.form["hwnd"], driver.WM_SYSCOMMAND, driver.SC_CLOSE),
                             "the mascot window did not answer the window menu's close")
        self.assert_still_running(seconds=1.5)

    def test_wm_close_ends_it_with_exit_code_0(self):
        self.desk.post(self.form["hwnd"], driver.WM_CLOSE)
        self.assertEqual(self.app.wait(timeout=5), 0, self.app.output())
        wait_for("the mascot window to be gone", lambda: not self.desk.exists(self.form["hwnd"]),
                 timeout=5)


if __name__ == "__main__":
    unittest.main()
