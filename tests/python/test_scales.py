"""The drawn scales (tools/artwork/scales.py): the measure at a scale and the scale that
serves a DPI, against the sizes the README gives and the rule the program follows."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "artwork"))
import scales  # noqa: E402


class Scales(unittest.TestCase):
    def test_a_measure_grows_as_muldiv_rounds_it(self):
        # The README's table: the balloon (277 x 71 at 100 %) and the mascot window
        # (120 x 128); 277 * 1.5 = 415.5 and 71 * 1.5 = 106.5 round half up.
        for value, scale, expected in ((277, 150, 416), (71, 150, 107), (277, 125, 346), (71, 125, 89),
                                       (120, 175, 210), (128, 300, 384), (71, 250, 178), (0, 300, 0)):
            with self.subTest(value=value, scale=scale):
                self.assertEqual(scales.scaled(value, scale), expected)

    def test_a_dpi_takes_the_drawing_at_or_below_it(self):
        for dpi, expected in ((72, 100), (96, 100), (119, 100), (120, 125), (143, 125), (144, 150), (168, 175),
                              (191, 175), (192, 200), (216, 225), (240, 250), (264, 250), (287, 250),
                              (288, 300), (480, 300)):
            with self.subTest(dpi=dpi):
                self.assertEqual(scales.scale_for_dpi(dpi), expected)

    def test_every_drawn_scale_has_its_pictures(self):
        resources = pathlib.Path(scales.__file__).resolve().parents[2] / "resources"
        for scale in scales.SCALES:
            folder = resources if scale == 100 else resources / "scales" / str(scale)
            for picture in ("mascot", "balloon", "about", "assent"):
                with self.subTest(scale=scale, picture=picture):
                    self.assertTrue((folder / f"{picture}.bmp").is_file())


if __name__ == "__main__":
    unittest.main()
