"""Vennik's icon in the notification area and its menu, driven by real mouse and keys on
the display: the right button opens "サインアウト", the four controls, "About Vennik" and
"Vennik の終了";
"About Vennik" shows the about picture in the balloon for two seconds; "Vennik の終了"
ends the program with exit code 0, leaving no window and no icon behind.

The icons are not windows: a screenshot tells whether one is in its slot (driver.TrayIcons).
The test counts the slots in use before Vennik starts; a Vennik the harness has to kill
leaves its slot free too (Wine keeps such an icon; the harness prunes it)."""

import os
import time
import unittest

import vennik
from driver import ICON_MIN_PIXELS
from vennik import (ABOUT, BALLOON_OFFSET, MASCOT, PICTURE_AT, Desktop, Vennik, picture_match, timed_screenshots,
                    wait_for)

CAPTIONS = vennik.MENU_CAPTIONS


class TrayIcon(unittest.TestCase):
    def setUp(self):
        self.desk = Desktop()
        self.tray = tray = self.desk.tray()
        self.slot = tray.in_use(self.desk.screenshot("tray-before"))
        self.vennik = Vennik(self.desk, self._testMethodName)
        self.addCleanup(self.vennik.stop)
        self.icon_at = tray.centre(self.slot)
        count = wait_for("Vennik's icon in the notification area",
                         lambda: (lambda n: n if n >= ICON_MIN_PIXELS else None)(
                             tray.pixels(self.desk.screenshot("tray-icon"), self.slot)))
        print(f"\nicon in slot {self.slot} at {self.icon_at}: {count} of 256 pixels differ from the taskbar")

    def open_menu(self, name):
        menu = self.vennik.right_click_icon(self.icon_at)
        left, top, right, bottom = menu["rect"]
        # Give it the moment to paint before the picture is taken.
        shot = wait_for("the menu painted", lambda: (lambda s: s if s.pixel(left + 5, top + 10) != (37, 111, 149)
                                                     else None)(self.desk.screenshot(name)), timeout=5)
        return menu, shot

    def pick(self, menu, index):
        return self.vennik.pick(menu, CAPTIONS[index])

    def test_menu_shows_its_items_and_about_shows_the_about_picture(self):
        menu, shot = self.open_menu("tray-menu")
        left, top, right, bottom = menu["rect"]
        print(f"menu window {menu['rect']} ({right - left}x{bottom - top})")
        # The picture goes with the run's other screenshots; the README's copy is a
        # tracked file, so it changes only when asked for (VENNIK_UPDATE_DOCS=1).
        crop = (left - 8, top - 8, right - left + 16, bottom - top + 16)
        shot.save_crop(self.desk.out / "menu.png", *crop)
        if os.environ.get("VENNIK_UPDATE_DOCS") == "1":
            shot.save_crop(vennik.DOCS / "menu.png", *crop)
        items = self.desk.probe("menu", menu["hwnd"], check=False)
        captions = [i["caption"] for i in items[1:]]
        if items and items[0].get("count", -1) >= 0:
            self.assertEqual(captions, CAPTIONS)
        else:
            print(f"the menu's items cannot be read from another process here; see {self.desk.out / 'menu.png'}")
        # Each item shows its text: as many rows of dark pixels as items, lines between.
        self.assertIsNotNone(self.vennik.menu_items(menu, shot),
                             f"expected {len(CAPTIONS)} items of text in the menu; see {shot.path}")

        # The mascot stands where it stood hidden; the balloon comes out beside it. The
        # screen is looked at first: a probe takes up to a second under load, and the
        # about lasts two.
        mascot_at = tuple(self.vennik.mascot()["rect"][:2])
        bx, by = mascot_at[0] + BALLOON_OFFSET[0], mascot_at[1] + BALLOON_OFFSET[1]
        origin = (bx + PICTURE_AT[0], by + PICTURE_AT[1])
        picked = self.pick(menu, CAPTIONS.index("About Vennik"))
        about, timeline = timed_screenshots(self.desk, "tray-about",
                                            lambda shot: picture_match(shot, origin, ABOUT) >= 0.98, timeout=3)
        seen = timeline[-1][1] - picked
        self.assertGreaterEqual(picture_match(about, mascot_at, MASCOT, MASCOT.pixel(0, 0)), 0.98,
                                f"{about.path}: the mascot did not come out with the about picture")
        about.save_crop(self.desk.out / "about.png", bx - 10, by - 10, 420, 170)
        _, timeline = timed_screenshots(self.desk, "tray-about-gone",
                                        lambda shot: picture_match(shot, origin, ABOUT) < 0.5, timeout=6)
        gone = timeline[-1][1] - picked
        print(f"about picture: balloon at ({bx}, {by}); seen {seen * 1000:.0f} ms and gone by "
              f"{gone * 1000:.0f} ms after the pick (last screenshot showing it ended at "
              f"{(timeline[-2][1] - picked) * 1000 if len(timeline) > 1 else seen * 1000:.0f} ms)")
        self.assertGreaterEqual(gone, 1.9, "the about picture went away before two seconds")
        self.assertLessEqual(gone, 3.5, "the about picture stayed too long")
        balloon, mascot = self.vennik.balloon(), self.vennik.mascot()
        self.assertFalse(balloon["visible"], "the balloon stayed")
        self.assertFalse(mascot["visible"], "the mascot stayed")
        # Where the windows stood for the about, they stay when hidden again.
        self.assertEqual(tuple(mascot["rect"][:2]), mascot_at, "the mascot moved for the about")
        self.assertEqual(balloon["rect"][:2], [bx, by], "the balloon did not stand beside the mascot")
        self.assertTrue(self.vennik.app.running())

    def test_quit_ends_vennik_and_takes_the_icon_away(self):
        pid = self.vennik.mascot()["pid"]
        icon_window = self.vennik.icon_window()["hwnd"]
        menu, _ = self.open_menu("tray-menu-quit")
        picked = self.pick(menu, CAPTIONS.index("Vennik の終了"))
        self.assertEqual(self.vennik.app.wait(timeout=10), 0, self.vennik.app.output())
        print(f"Vennik ended {(time.monotonic() - picked) * 1000:.0f} ms after the pick")
        self.assertEqual(self.desk.windows(pid=pid), [], "windows of Vennik remain")
        self.assertEqual(self.desk.windows(image=self.vennik.app.image), [])
        self.assertTrue(self.desk.screen()["tray"]["visible"])
        wait_for("the icon to leave the notification area",
                 lambda: self.tray.in_use(self.desk.screenshot("tray-after")) == self.slot, timeout=5)
        # Taken away by Vennik itself, not left for a passing mouse to find stale: the
        # shell no longer knows the icon by its window and identifier.
        deleted = self.desk.probe("traydelete", icon_window, vennik.TRAY_ICON_ID, check=False)
        self.assertFalse(deleted and deleted[0].get("ok"), "the shell still held Vennik's icon after the quit")

    def test_a_killed_vennik_leaves_its_slot_free_for_the_next_test(self):
        """The harness's own promise: a program it has to kill (a failed test's cleanup)
        does not leave its icon to shift the slots of the tests after it. Wine keeps the
        icon of a killed program whose icon window is a child window, as Vennik's is."""
        self.vennik.app.stop()
        self.assertFalse(self.vennik.app.running())
        wait_for("the killed Vennik's icon to leave the notification area",
                 lambda: self.tray.in_use(self.desk.screenshot("tray-after-kill")) == self.slot, timeout=5)


if __name__ == "__main__":
    unittest.main()
