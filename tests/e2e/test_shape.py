"""The mascot window is cut to its figure: where the picture's background would be, the
desktop shows; the figure shows pixel for pixel; the 21 columns right of the picture show
the form's colour. The window is first moved where all of it lies on the screen (in its
own place those 21 columns lie beyond the screen's right edge)."""

import unittest

import vennik
import wine_drawing
from vennik import (MASCOT, MASCOT_WINDOW, Desktop, Vennik, compare, describe_mismatches, picture_match,
                    region_difference, region_of, start_dialog, timed_screenshots, wait_for, window_region)

MASCOT_GREEN = MASCOT.pixel(0, 0)
WHERE = (150, 150)  # clear of the message box in the middle of the screen


class MascotShape(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desk = Desktop()
        cls.vennik = Vennik(cls.desk, "shape")
        cls.addClassCleanup(cls.vennik.stop)

    def test_window_shows_the_figure_and_the_strip_only(self):
        self.assertEqual(MASCOT_GREEN, (51, 255, 128), "the mascot picture's background changed")
        form = self.vennik.mascot()
        self.desk.probe("move", form["hwnd"], *WHERE)
        wait_for("the hidden mascot window to move", lambda: self.vennik.mascot()["rect"][:2] == list(WHERE))
        # The region the window holds: what the screen must show of it.
        region, want = window_region(self.desk, form["hwnd"]), region_of(MASCOT, MASCOT_WINDOW)
        self.assertTrue(region == want, f"the mascot window's region: {region_difference(region, want)}")
        wine = self.desk.wine()
        faults = wine_drawing.outline_faults(wine, "mascot", 100)
        self.assertEqual(wine_drawing.misnamed(faults, region), [], "pixels named as Wine's own faults")
        reference = self.desk.screenshot("shape-reference")
        btnface = vennik.rgb(self.desk.screen()["btnface"])

        box = start_dialog(self.desk, "msgbox", "okcancel", "--caption", "e2e shape", name="shape-box")
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        shot, _ = timed_screenshots(self.desk, "shape", lambda s: picture_match(s, WHERE, MASCOT, MASCOT_GREEN) >= 0.98,
                                    timeout=5)
        self.assertEqual(box.wait_event("result", timeout=10)["result"], vennik.IDOK)

        def expected(x, y):
            if x == 0 or y == 0:
                return None  # never part of the region
            if x >= MASCOT.width:
                return btnface  # the control is wider than its picture
            colour = MASCOT.pixel(x, y)
            return None if colour == MASCOT_GREEN else colour
        compared, wrong = compare(shot, reference, WHERE, wine_drawing.expect_with_faults(expected, faults),
                                  MASCOT_WINDOW)
        kinds = {"background": 0, "figure": 0, "strip": 0}
        for y in range(1, MASCOT_WINDOW[1]):
            for x in range(1, MASCOT_WINDOW[0]):
                kinds["strip" if x >= MASCOT.width else
                      "background" if MASCOT.pixel(x, y) == MASCOT_GREEN else "figure"] += 1
        print(f"\ncompared {compared} pixels of the window at {WHERE} ({kinds}); form colour {btnface}; "
              f"{len(wrong)} differ; {wine_drawing.describe(wine, faults)}")
        for part, where in [("figure and cut-away background", lambda x: x < MASCOT.width),
                            ("strip right of the picture (the form's colour, clBtnFace)",
                             lambda x: x >= MASCOT.width)]:
            with self.subTest(part=part):
                bad = [w for w in wrong if where(w[0][0])]
                if bad:
                    self.fail(f"{len(bad)} pixels differ: {describe_mismatches(bad)}")
        green = sum(1 for y in range(MASCOT_WINDOW[1]) for x in range(MASCOT_WINDOW[0])
                    if shot.pixel(WHERE[0] + x, WHERE[1] + y) == MASCOT_GREEN)
        self.assertEqual(green, 0, "the picture's green background shows")
        shot.save_crop(self.desk.out / "shape-mascot.png", WHERE[0] - 10, WHERE[1] - 10, 140, 148)


if __name__ == "__main__":
    unittest.main()
