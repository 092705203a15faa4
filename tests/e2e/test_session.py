"""Vennik among the other programs of a session, under Wine:

- while the about picture shows, a click on the icon opens the menu; "About Vennik" chosen
  again keeps the picture until two seconds after that second choice; "Vennik の終了"
  chosen instead ends the program once the about's two seconds are over;
- the shell forgets the icon and broadcasts "TaskbarCreated", as a restarted shell does:
  the icon is back in the notification area and a real click on it opens the menu;
- a second Vennik.exe ends at once with exit code 0, the running one shows its about
  picture, and one icon remains.

The mascot stands over the notification area while it is out (Wine's taskbar reports a bar
one pixel high, and the mascot stands on it), so a click on the icon during the about is
delivered as the shell delivers it: the icon's callback message, posted to the icon's
window (vennik.Vennik.click_icon)."""

import threading
import time
import unittest

import vennik
from vennik import (ABOUT, BALLOON_OFFSET, MASCOT, PICTURE_AT, Desktop, Vennik, picture_match, timed_screenshots,
                    wait_for)

ABOUT_SHOWN_S = 2.0
# The about's two seconds are counted by the Windows tick count, the test's by Linux's
# clock, each read at its own moment: the slack the tray test allows the about too.
SLACK_S = 0.1
MASCOT_GREEN = MASCOT.pixel(0, 0)


class Session(unittest.TestCase):
    def setUp(self):
        self.desk = Desktop()
        self.tray = tray = self.desk.tray()
        self.slot = tray.in_use(self.desk.screenshot(f"{self.id_short()}-tray-before"))
        self.vennik = Vennik(self.desk, self.id_short())
        self.addCleanup(self.vennik.stop)
        self.icon_at = tray.centre(self.slot)
        self.wait_icon(True, "tray-icon")
        mascot = self.vennik.mascot()
        self.mascot_at = tuple(mascot["rect"][:2])
        self.balloon_at = (self.mascot_at[0] + BALLOON_OFFSET[0], self.mascot_at[1] + BALLOON_OFFSET[1])
        self.picture_at = (self.balloon_at[0] + PICTURE_AT[0], self.balloon_at[1] + PICTURE_AT[1])

    def id_short(self):
        return self._testMethodName.removeprefix("test_")[:24]

    def wait_icon(self, shown, name, timeout=10):
        """Waits until Vennik's slot of the notification area holds an icon (or none)."""
        what = "Vennik's icon in the notification area" if shown else "Vennik's icon to leave its slot"
        return wait_for(what, lambda: self.tray.shown(self.desk.screenshot(f"{self.id_short()}-{name}"),
                                                      self.slot) == shown, timeout=timeout)

    def open_menu_by_mouse(self):
        """A real right click on the icon, as the user gives it while the mascot is away."""
        self.assertFalse(self.vennik.mascot()["visible"], "the mascot stands over the icon")
        return self.vennik.right_click_icon(self.icon_at)

    def about_then_click_the_icon(self):
        """Chooses "About Vennik" and clicks the icon while the about picture shows (the click
        goes out on the Windows side as soon as the balloon shows). Returns the time of the
        choice and the menu the click opened."""
        menu = self.open_menu_by_mouse()
        clicker = self.vennik.click_icon(f"{self.id_short()}-click", when_shown=self.vennik.balloon()["hwnd"])
        self.addCleanup(clicker.stop)
        # The probe waits for the balloon before the choice, so that its start costs no time of the about.
        clicker.wait_event("waiting", timeout=20)
        chosen = self.vennik.pick(menu, "About Vennik")
        # The pointer goes to the icon, as the user's would; the menu opens where it is.
        self.desk.xdotool("mousemove", *self.icon_at)
        posted = clicker.wait_event("posted", timeout=10)
        self.assertTrue(posted["ok"], clicker.output())
        # The menu and the balloon from one look at Vennik's windows: the about cannot end
        # while the menu is open inside its wait, so a balloon still out says that the
        # menu opened during the about.
        second, balloon = wait_for("the tray menu (#32768) to open", lambda: (lambda ws: next(
            ((w, next(b for b in ws if b["caption"] == "Zovovuru")) for w in ws
             if w["class"] == "#32768" and w["visible"]), None))(self.vennik.windows()))
        opened = time.monotonic() - chosen
        self.assertTrue(balloon["visible"],
                        f"the balloon was gone when the menu opened {opened * 1000:.0f} ms after the choice")
        print(f"\nthe click went out {posted['waited']} ms after the probe began to wait for the balloon; "
              f"the menu was seen open {opened * 1000:.0f} ms after the choice, the about picture still out")
        return chosen, second

    def about_shown(self, shot):
        return picture_match(shot, self.picture_at, ABOUT)

    def mascot_shown(self, shot):
        return picture_match(shot, self.mascot_at, MASCOT, MASCOT_GREEN)

    def test_about_again_from_the_icon_while_the_about_picture_shows(self):
        first, menu = self.about_then_click_the_icon()
        again = self.vennik.pick(menu, "About Vennik")
        _, timeline = timed_screenshots(self.desk, f"{self.id_short()}-about",
                                        lambda shot: self.about_shown(shot) < 0.5, timeout=ABOUT_SHOWN_S + 4)
        gone = timeline[-1][1] - again
        last_seen = timeline[-2][0] - again if len(timeline) > 1 else None
        print(f"second choice {(again - first) * 1000:.0f} ms after the first; the about picture last seen in a "
              f"screenshot begun {last_seen * 1000 if last_seen is not None else float('nan'):.0f} ms and gone "
              f"by {gone * 1000:.0f} ms after the second choice ({len(timeline)} screenshots)")
        # Every screenshot until then shows the whole about picture and the mascot: it
        # stays, without going away in between. One begun once the two seconds may be
        # up can catch the windows going one after the other, and is not judged here.
        for start, _, shot in timeline[:-1]:
            if start - again >= ABOUT_SHOWN_S - SLACK_S:
                continue
            with self.subTest(at_ms=round((start - again) * 1000)):
                self.assertGreaterEqual(self.about_shown(shot), 0.98, f"{shot.path}: the about picture is not whole")
                self.assertGreaterEqual(self.mascot_shown(shot), 0.98, f"{shot.path}: the mascot is not out")
        self.assertGreaterEqual(gone, ABOUT_SHOWN_S - SLACK_S,
                                "the about picture went away before two seconds after the second choice")
        self.assertLessEqual(gone, ABOUT_SHOWN_S + 1.5, "the about picture stayed too long")
        wait_for("the balloon and the mascot to go", lambda: not self.vennik.balloon()["visible"]
                 and not self.vennik.mascot()["visible"], timeout=5)
        self.assertTrue(self.vennik.app.running())

    def test_quit_from_the_icon_while_the_about_picture_shows(self):
        first, menu = self.about_then_click_the_icon()
        quit_chosen = self.vennik.pick(menu, "Vennik の終了")
        self.assertEqual(self.vennik.app.wait(timeout=10), 0, self.vennik.app.output())
        ended = time.monotonic()
        print(f"quit chosen {(quit_chosen - first) * 1000:.0f} ms after the about; Vennik ended "
              f"{(ended - first) * 1000:.0f} ms after the about was chosen")
        if quit_chosen - first >= ABOUT_SHOWN_S:
            print("(the quit was chosen after the about's two seconds: the menu held the about's wait open, "
                  "so only the exit is shown, not its order)")
        # The about's wait is run to its end before the program ends.
        self.assertGreaterEqual(ended - first, ABOUT_SHOWN_S - SLACK_S, "Vennik ended before the about's two seconds")
        self.assertEqual(self.desk.windows(image=self.vennik.app.image), [], "windows of Vennik remain")
        self.wait_icon(False, "tray-after-quit", timeout=5)

    def test_restarted_shell_gets_the_icon_back(self):
        icon = self.vennik.icon_window()
        deleted = self.desk.probe("traydelete", icon["hwnd"], vennik.TRAY_ICON_ID)[0]
        self.assertTrue(deleted["ok"], "the shell did not know Vennik's icon by its window and identifier")
        self.wait_icon(False, "tray-deleted", timeout=5)
        told = self.desk.probe("broadcast", "TaskbarCreated")[0]
        self.assertTrue(told["ok"], told)
        back = time.monotonic()
        self.wait_icon(True, "tray-back", timeout=5)
        print(f"\nthe icon was back in slot {self.slot} {(time.monotonic() - back) * 1000:.0f} ms after "
              f"the broadcast (screenshots)")

        # The shell knows the icon by the window and the message it had: a real click on
        # it reaches Vennik, and the menu's quit takes the icon away again.
        menu = self.open_menu_by_mouse()
        items = self.desk.probe("menu", menu["hwnd"], check=False)
        if items and items[0].get("count", -1) >= 0:
            self.assertEqual([i["caption"] for i in items[1:]], vennik.MENU_CAPTIONS)
        self.vennik.pick(menu, "Vennik の終了")
        self.assertEqual(self.vennik.app.wait(timeout=10), 0, self.vennik.app.output())
        self.wait_icon(False, "tray-after-quit", timeout=5)
        self.assertEqual(self.tray.in_use(self.desk.screenshot(f"{self.id_short()}-tray-end")), self.slot,
                         "an icon is left behind")

    def test_second_start_ends_and_the_first_shows_its_about_picture(self):
        started = time.monotonic()
        second = self.desk.start(vennik.VENNIK_EXE, name=f"vennik-{self.id_short()}-second")
        self.addCleanup(second.stop)
        # The end of the second start is waited for beside the screenshots: the about
        # picture it asks for lasts two seconds from its request, not from its end.
        exits = []
        waiter = threading.Thread(target=lambda: exits.append((second.wait(timeout=10), time.monotonic())))
        waiter.start()
        try:
            shot, timeline = timed_screenshots(self.desk, f"{self.id_short()}-about",
                                               lambda shot: self.about_shown(shot) >= 0.98, timeout=6)
        finally:
            waiter.join()
        self.assertTrue(exits, f"the second Vennik.exe still runs 10 s after its start: {second.output()}")
        code, ended = exits[0][0], exits[0][1] - started
        self.assertEqual(code, 0, second.output())
        self.assertLessEqual(ended, 2.0, f"the second Vennik.exe took {ended:.1f} s to end")
        seen = timeline[-1][1] - started
        self.assertGreaterEqual(self.mascot_shown(shot), 0.98, f"{shot.path}: the mascot is not out with the picture")
        print(f"\nthe second Vennik.exe ended with 0 after {ended * 1000:.0f} ms (its start under Wine "
              f"included); the first's about picture was seen {seen * 1000:.0f} ms after the second start")

        # Once the about is over the notification area shows again: one icon, the first's.
        # The taskbar draws what the mascot uncovered when it comes to it, which under
        # load can be a while after the mascot went.
        wait_for("the mascot to go", lambda: not self.vennik.mascot()["visible"], timeout=5)
        self.wait_icon(True, "tray-after", timeout=5)
        after = self.desk.screenshot(f"{self.id_short()}-tray-after")
        self.assertEqual(self.tray.in_use(after), self.slot + 1, "more than one icon of Vennik")
        self.assertTrue(self.vennik.app.running())


if __name__ == "__main__":
    unittest.main()
