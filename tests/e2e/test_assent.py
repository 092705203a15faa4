"""The moment of assent on the screen: the mascot in the bottom-right corner at its place,
the balloon to its left with its tail towards it, and 「Vennik」 inside the balloon, shaped
to the balloon's outline. The screenshot of that moment is the one the README shows."""

import os
import time
import unittest

import vennik
import wine_drawing
from vennik import (ASSENT, BALLOON, BALLOON_OFFSET, BALLOON_WINDOW, MASCOT, MASCOT_WINDOW, PICTURE_AT, Desktop,
                    Vennik, compare, describe_mismatches, expected_mascot_origin, picture_match, region_difference,
                    region_of, start_dialog, timed_screenshots, window_region)

BALLOON_CYAN = BALLOON.pixel(0, 0)
MASCOT_GREEN = MASCOT.pixel(0, 0)
SHOWN = 0.98  # share of the picture's pixels on screen that counts as shown


class AssentMoment(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.vennik = Vennik(cls.desk, "assent")
        cls.addClassCleanup(cls.vennik.stop)

    def test_screenshot_of_the_assent(self):
        (left, top), screen, bar = expected_mascot_origin(self.desk)
        bx, by = left + BALLOON_OFFSET[0], top + BALLOON_OFFSET[1]
        px, py = bx + PICTURE_AT[0], by + PICTURE_AT[1]
        print(f"\nscreen {screen['cx']}x{screen['cy']}, taskbar as reported {bar['rc']} (edge {bar['edge']}): "
              f"mascot expected at ({left}, {top}), balloon at ({bx}, {by})")
        reference = self.desk.screenshot("assent-reference")
        # The regions the windows hold: what the screen must show of them.
        wine = self.desk.wine()
        faults = {}
        for name, window, picture, size in [("balloon", self.vennik.balloon(), BALLOON, BALLOON_WINDOW),
                                            ("mascot", self.vennik.mascot(), MASCOT, MASCOT_WINDOW)]:
            region, want = window_region(self.desk, window["hwnd"]), region_of(picture, size)
            self.assertTrue(region == want, f"the {name} window's region: {region_difference(region, want)}")
            faults[name] = wine_drawing.outline_faults(wine, name, 100)
            self.assertEqual(wine_drawing.misnamed(faults[name], region), [], f"pixels of the {name} named as Wine's")
            print(f"{name}: {wine_drawing.describe(wine, faults[name])}")
        self.assertLess(picture_match(reference, (px, py), ASSENT), 0.5,
                        "the assent picture shows before any dialog")

        box = start_dialog(self.desk, "msgbox", "okcancel", "--caption", "e2e assent", "--text", "保存しますか?",
                           name="assent-box")
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        shown_at = time.monotonic()  # as seen from here: within ~20 ms of the probe's report

        shot, timeline = timed_screenshots(
            self.desk, "assent", lambda s: picture_match(s, (px, py), ASSENT) >= SHOWN, timeout=5)
        start, end, _ = timeline[-1]
        result = box.wait_event("result", timeout=10)
        self.assertEqual(result["result"], vennik.IDOK)
        print("screenshots after the dialog appeared (ms, start-end: assent picture share):")
        for s, e, frame in timeline:
            print(f"  {(s - shown_at) * 1000:6.0f}-{(e - shown_at) * 1000:6.0f}: "
                  f"{picture_match(frame, (px, py), ASSENT):.2f}")
        print(f"the box was pressed {result['ms']} ms after it appeared")
        # The picture shows from 700 ms after the find until 1100 ms after it.
        self.assertGreater((end - shown_at) * 1000, 700, "the assent picture showed too early")

        # The README's screenshot: a tracked file, so it changes only when asked for
        # (VENNIK_UPDATE_DOCS=1); every run leaves its own beside the others.
        crop = (screen["cx"] - 640, screen["cy"] - 240, 640, 240)
        shot.save_crop(self.desk.out / "screenshot.png", *crop)
        if os.environ.get("VENNIK_UPDATE_DOCS") == "1":
            shot.save_crop(vennik.DOCS / "screenshot.png", *crop)
            print(f"saved {vennik.DOCS / 'screenshot.png'}")

        # The picture itself, at (10, 10) of the balloon: black text on white.
        black = sum(1 for y in range(ASSENT.height) for x in range(ASSENT.width)
                    if shot.pixel(px + x, py + y) == (0, 0, 0))
        self.assertGreater(black, 50, "too few black text pixels in the balloon's picture area")

        # The balloon: its region cuts the cyan away everywhere; white inside, black outline.
        in_picture = (lambda x, y: PICTURE_AT[0] <= x < PICTURE_AT[0] + ASSENT.width
                      and PICTURE_AT[1] <= y < PICTURE_AT[1] + ASSENT.height)

        def balloon_pixel(x, y):
            if x == 0 or y == 0 or BALLOON.pixel(x, y) == BALLOON_CYAN:
                return None  # outside the region: the screen behind shows
            return BALLOON.pixel(x, y)
        compared, wrong = compare(shot, reference, (bx, by), wine_drawing.expect_with_faults(balloon_pixel, faults["balloon"]),
                                  BALLOON_WINDOW, skip=in_picture)
        if wrong:
            self.fail(f"{len(wrong)} of {compared} balloon pixels differ: {describe_mismatches(wrong)}")
        cyan = [(x, y) for y in range(by, by + BALLOON_WINDOW[1]) for x in range(bx, bx + BALLOON_WINDOW[0])
                if shot.pixel(x, y) == BALLOON_CYAN]
        self.assertFalse(cyan, f"the balloon picture's cyan background shows at {len(cyan)} pixels")
        for x, y in [(150, 50), (20, 60), (220, 15)]:
            with self.subTest(white_interior=(x, y)):
                self.assertEqual(shot.pixel(bx + x, by + y), (255, 255, 255))
        # The tail's tip in the balloon's last column points at the mascot, 23 columns away.
        tip = [y for y in range(BALLOON_WINDOW[1]) if BALLOON.pixel(276, y) != BALLOON_CYAN]
        self.assertTrue(tip, "the balloon picture has no tail tip in its last column")
        for y in tip:
            drawn = wine_drawing.expect_with_faults(BALLOON.pixel, faults["balloon"])(276, y)
            self.assertEqual(shot.pixel(bx + 276, by + y), drawn or reference.pixel(bx + 276, by + y))
        self.assertEqual(left - (bx + 276), 24)

        # The mascot at its place: figure pixels show, the green background does not.
        def mascot_pixel(x, y):
            if x == 0 or y == 0 or MASCOT.pixel(x, y) == MASCOT_GREEN:
                return None
            return MASCOT.pixel(x, y)
        compared, wrong = compare(shot, reference, (left, top), wine_drawing.expect_with_faults(mascot_pixel, faults["mascot"]),
                                  (MASCOT.width, MASCOT.height))
        self.assertGreater(compared, 99 * 100, "the mascot lies mostly off the screen")
        if wrong:
            self.fail(f"{len(wrong)} of {compared} mascot pixels differ: {describe_mismatches(wrong)}")


if __name__ == "__main__":
    unittest.main()
