"""The moment of assent on the screen: the mascot in the bottom-right corner at its place,
the balloon to its left with its tail towards it, and 「Vennik」 inside the balloon, shaped
to the balloon's outline. The screenshot of that moment is the one the README shows."""

import time
import unittest

import vennik
from vennik import (ASSENT, BALLOON, BALLOON_OFFSET, BALLOON_WINDOW, MASCOT, PICTURE_AT, Desktop, Vennik,
                    compare, describe_mismatches, expected_mascot_origin, picture_match, start_dialog,
                    timed_screenshots)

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

        docs = vennik.DOCS / "screenshot.png"
        shot.save_crop(docs, screen["cx"] - 640, screen["cy"] - 240, 640, 240)
        print(f"saved {docs}")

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
        compared, wrong = compare(shot, reference, (bx, by), balloon_pixel, BALLOON_WINDOW, skip=in_picture)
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
            self.assertEqual(shot.pixel(bx + 276, by + y), BALLOON.pixel(276, y))
        self.assertEqual(left - (bx + 276), 24)

        # The mascot at its place: figure pixels show, the green background does not.
        def mascot_pixel(x, y):
            if x == 0 or y == 0 or MASCOT.pixel(x, y) == MASCOT_GREEN:
                return None
            return MASCOT.pixel(x, y)
        compared, wrong = compare(shot, reference, (left, top), mascot_pixel, (MASCOT.width, MASCOT.height))
        self.assertGreater(compared, 99 * 100, "the mascot lies mostly off the screen")
        if wrong:
            self.fail(f"{len(wrong)} of {compared} mascot pixels differ: {describe_mismatches(wrong)}")


if __name__ == "__main__":
    unittest.main()
