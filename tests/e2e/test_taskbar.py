"""The mascot stands where the taskbar the shell reports leaves room, and goes back there
whenever the shell tells Vennik's app bar that the taskbar changed.

Wine 8 reports a one-pixel strip at the bottom for ABM_GETTASKBARPOS, (0,767)-(1024,768),
whatever the taskbar window looks like, and moving the taskbar window does not change that
answer: the expected place follows what the shell reports, not the visible bar. To see a
notification take effect, the test moves the mascot away itself first."""

import time
import unittest

import vennik
from vennik import BALLOON_OFFSET, BALLOON_WINDOW, MASCOT_WINDOW, Desktop, Vennik, start_dialog, wait_for

AWAY = (200, 200)


class MascotPlacement(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.vennik = Vennik(cls.desk, "taskbar")
        cls.addClassCleanup(cls.vennik.stop)
        (cls.left, cls.top), cls.screen_info, cls.bar = vennik.expected_mascot_origin(cls.desk)
        cls.placed = [cls.left, cls.top, cls.left + MASCOT_WINDOW[0], cls.top + MASCOT_WINDOW[1]]
        print(f"\nshell reports the taskbar at {cls.bar['rc']} (edge {cls.bar['edge']}, state {cls.bar['state']}), "
              f"screen {cls.screen_info['cx']}x{cls.screen_info['cy']}: mascot expected at {cls.placed}")

    def move_away(self):
        self.desk.probe("move", self.vennik.mascot()["hwnd"], *AWAY)
        wait_for("the mascot to move away", lambda: self.vennik.mascot()["rect"][:2] == list(AWAY))

    def wait_placed(self, what):
        t0 = time.monotonic()
        try:
            wait_for(f"the mascot back at {self.placed[:2]} after {what}",
                     lambda: self.vennik.mascot()["rect"] == self.placed, timeout=5)
        except AssertionError as failure:
            raise AssertionError(f"{failure}; it stands at {self.vennik.mascot()['rect']}") from None
        print(f"{what}: mascot back at {self.placed[:2]} within {(time.monotonic() - t0) * 1000:.0f} ms")

    def shown_mascot_and_balloon(self):
        """The mascot and the balloon window when both show, else None."""
        windows = self.vennik.windows()
        mascot = [w for w in windows if w["caption"] == "Vennik" and w["rect"][2] > w["rect"][0]]
        balloon = [w for w in windows if w["caption"] == "Zovovuru"]
        if len(mascot) != 1 or len(balloon) != 1:
            raise AssertionError(f"expected one mascot and one balloon window of Vennik: {windows}")
        return (mascot[0], balloon[0]) if mascot[0]["visible"] and balloon[0]["visible"] else None

    def test_1_shown_mascot_and_balloon_stand_at_their_places(self):
        self.assertEqual(self.vennik.mascot()["rect"], self.placed, "the hidden mascot's place")
        box = start_dialog(self.desk, "msgbox", "okcancel", "--caption", "e2e place", name="place-box")
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        # Both from one look at Vennik's windows: they are out for under two seconds, and
        # a probe takes up to one under load.
        shown, balloon = wait_for("the mascot and the balloon to come out for the box",
                                  self.shown_mascot_and_balloon, timeout=5)
        self.assertEqual(shown["rect"], self.placed)
        bx, by = self.left + BALLOON_OFFSET[0], self.top + BALLOON_OFFSET[1]
        self.assertEqual(balloon["rect"], [bx, by, bx + BALLOON_WINDOW[0], by + BALLOON_WINDOW[1]])
        print(f"shown: mascot {shown['rect']}, balloon {balloon['rect']}")
        self.assertEqual(box.wait_event("result", timeout=10)["result"], vennik.IDOK)

    def test_2_shell_notification_puts_the_mascot_back(self):
        # Another app bar that claims a strip and leaves again: the shell tells every
        # other app bar, Vennik's too, that positions changed (ABN_POSCHANGED).
        self.move_away()
        reply = self.desk.probe("appbar", "--setpos", 1)[0]
        self.assertTrue(reply["new"], f"the shell refused our app bar: {reply}")
        self.wait_placed("another app bar came and went")

    def test_3_each_change_notification_places_it(self):
        bars = self.vennik.tool_windows()
        self.assertTrue(bars, "Vennik has no hidden tool window (its app bar)")
        print("hidden tool windows of Vennik: " + ", ".join(f"{w['hwnd']} ({w['class']})" for w in bars))
        for code, name in [(vennik.ABN_POSCHANGED, "ABN_POSCHANGED"), (vennik.ABN_STATECHANGE, "ABN_STATECHANGE")]:
            with self.subTest(notification=name):
                self.move_away()
                for w in bars:
                    self.desk.post(w["hwnd"], vennik.BAR_CALLBACK, code)
                self.wait_placed(f"{name} posted to the app-bar window")

    def test_4_full_screen_notice_moves_nothing(self):
        self.move_away()
        for w in self.vennik.tool_windows():
            self.desk.post(w["hwnd"], vennik.BAR_CALLBACK, vennik.ABN_FULLSCREENAPP, 1)
        deadline = time.monotonic() + 1.0
        while time.monotonic() < deadline:
            self.assertEqual(self.vennik.mascot()["rect"][:2], list(AWAY), "ABN_FULLSCREENAPP moved the mascot")
        for w in self.vennik.tool_windows():
            self.desk.post(w["hwnd"], vennik.BAR_CALLBACK, vennik.ABN_POSCHANGED)
        self.wait_placed("ABN_POSCHANGED after ABN_FULLSCREENAPP")


if __name__ == "__main__":
    unittest.main()
