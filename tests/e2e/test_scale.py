"""Vennik at the display scale of this prefix (LogPixels 96, 144 or 192): it answers a
message box; the mascot and balloon windows have the sizes of the issue's table and stand
where the taskbar puts them; on the screen each shows its picture drawn for that scale
pixel for pixel, cut to its figure, with no colour the pictures do not hold (Wine never
stretches a window); the notification area shows the icon's image drawn for its size. A
program unaware of the scale is given a scaled screen and has its window stretched, as
Windows does; Vennik, aware of each monitor's scale, is not."""

import os
import unittest

import vennik
import wine_drawing
from scaled import DPI, EXPECTED, Picture, find_image, icon_image, picture_path, scale_for
from vennik import (Desktop, Vennik, describe_mismatches, picture_match, region_difference, region_of, start_dialog,
                    timed_screenshots, wait_for, window_region)

SHOWN = 0.98  # share of a picture's figure pixels on screen that counts as shown


PER_MONITOR_AWARE, UNAWARE = 2, 0  # DPI_AWARENESS values


def size_of(rect):
    return rect[2] - rect[0], rect[3] - rect[1]


def mul_div(value, numerator, denominator):
    """MulDiv: value * numerator / denominator, rounded half away from zero."""
    product = value * numerator
    half = denominator // 2
    return (product + half) // denominator if product >= 0 else -((-product + half) // denominator)


class AtThisScale(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.expected = EXPECTED[DPI]
        cls.scale = scale_for(DPI)
        cls.mascot_picture = Picture(picture_path("mascot", cls.scale))
        cls.balloon_picture = Picture(picture_path("balloon", cls.scale))
        cls.assent_picture = Picture(picture_path("assent", cls.scale))
        cls.desk = Desktop()
        cls.vennik = Vennik(cls.desk, f"scale{DPI}")
        cls.addClassCleanup(cls.vennik.stop)

    def window_pixels(self, shot, origin, size, picture, reference, btnface, faults):
        """The window's pixels on the screen that differ from what its picture and region
        give: the figure in the picture's colours, the control's colour right of and below
        the picture, and the screen behind where the background is cut away (row 0 and
        column 0 are never in the region); at the pixels of `faults`, what that Wine draws
        there by itself (wine_drawing)."""
        background = picture.pixel(0, 0)

        def expected(x, y):
            if x >= picture.width or y >= picture.height:
                return btnface if x >= 1 and y >= 1 else None
            colour = picture.pixel(x, y)
            return colour if x >= 1 and y >= 1 and colour != background else None
        wants = wine_drawing.expect_with_faults(expected, faults)
        wrong = []
        for y in range(size[1]):
            for x in range(size[0]):
                sx, sy = origin[0] + x, origin[1] + y
                if not (0 <= sx < shot.width and 0 <= sy < shot.height):
                    continue
                want = wants(x, y) or reference.pixel(sx, sy)
                got = shot.pixel(sx, sy)
                if got != want:
                    wrong.append(((x, y), got, want))
        return wrong

    def test_the_windows_pictures_and_icon_at_this_dpi(self):
        e = self.expected
        print(f"\nLogPixels {DPI}: drawn scale {self.scale} %, expected {e}")
        mascot, balloon = self.vennik.mascot(), self.vennik.balloon()
        self.assertEqual(size_of(mascot["rect"]), e["mascot"])
        self.assertEqual(size_of(balloon["rect"]), e["balloon"])
        screen = self.desk.screen()
        bar = self.desk.probe("taskbarpos")[0]["rc"]
        bar_h = bar[3] - bar[1] if bar[1] > 0 else 0
        origin = (screen["cx"] - e["corner"][0], screen["cy"] - bar_h - e["corner"][1])
        btnface = vennik.rgb(screen["btnface"])

        # The icon: the image drawn for the small-icon size of this DPI, unscaled.
        reference = self.desk.screenshot(f"scale{DPI}-reference")
        tray = screen["tray"]["rect"]
        image = icon_image(vennik.RESOURCES / "Vennik.ico", e["icon"])
        self.assertIsNotNone(image, f"Vennik.ico has no {e['icon']}-pixel image")
        at = find_image(reference, (tray[0], tray[1], tray[2] - tray[0], tray[3] - tray[1]), image)
        self.assertIsNotNone(at, f"the notification area shows no {e['icon']}-pixel image of Vennik.ico")
        print(f"the {e['icon']}-pixel icon shows at {at}")

        box = start_dialog(self.desk, "msgbox", "okcancel", "--caption", f"e2e scale {DPI}", name=f"scale{DPI}-box")
        self.addCleanup(box.stop)
        box.wait_event("shown", timeout=20)
        bx, by = origin[0] + e["offset"][0], origin[1] + e["offset"][1]
        px, py = bx + e["picture_at"][0], by + e["picture_at"][1]
        mascot_bg = self.mascot_picture.pixel(0, 0)
        shot, _ = timed_screenshots(
            self.desk, f"scale{DPI}-assent",
            lambda s: picture_match(s, origin, self.mascot_picture, mascot_bg) >= SHOWN
            and picture_match(s, (px, py), self.assent_picture) >= SHOWN, timeout=5)
        self.assertEqual(box.wait_event("result", timeout=10)["result"], vennik.IDOK)
        self.assertEqual(self.vennik.mascot()["rect"][:2], list(origin))
        self.assertEqual(self.vennik.balloon()["rect"][:2], [bx, by])
        # The corner the README's screenshot shows, as much larger as the scale is; the
        # README shows the 150 % one beside it (a tracked file: VENNIK_UPDATE_DOCS=1).
        w, h = min(640 * DPI // 96, screen["cx"]), 240 * DPI // 96
        crop = (screen["cx"] - w, screen["cy"] - h, w, h)
        shot.save_crop(self.desk.out / f"scale{DPI}.png", *crop)
        if DPI == 144 and os.environ.get("VENNIK_UPDATE_DOCS") == "1":
            shot.save_crop(vennik.DOCS / "screenshot-150.png", *crop)

        wine = self.desk.wine()
        for name, window, where, size, picture in [
                ("mascot", mascot, origin, e["mascot"], self.mascot_picture),
                ("balloon", balloon, (bx, by), e["balloon"], self.balloon_picture)]:
            with self.subTest(window=name):
                # The region the window holds: what the screen must show of it.
                region, want = window_region(self.desk, window["hwnd"]), region_of(picture, size)
                self.assertTrue(region == want, f"the {name} window's region: {region_difference(region, want)}")
                faults = wine_drawing.outline_faults(wine, name, self.scale)
                self.assertEqual(wine_drawing.misnamed(faults, region), [], f"pixels of the {name} named as Wine's")
                print(f"{name}: {wine_drawing.describe(wine, faults)}")
                wrong = self.window_pixels(shot, where, size, picture, reference, btnface, faults)
                if name == "balloon":  # the assent picture stands on the balloon
                    aw, ah = self.assent_picture.width, self.assent_picture.height
                    ax, ay = e["picture_at"]
                    wrong = [w for w in wrong if not (ax <= w[0][0] < ax + aw and ay <= w[0][1] < ay + ah)]
                self.assertEqual(len(wrong), 0, describe_mismatches(wrong))
                colours = {shot.pixel(where[0] + x, where[1] + y)
                           for y in range(size[1]) for x in range(size[0])
                           if where[0] + x < shot.width and where[1] + y < shot.height}
                # Black where that Wine adds a pixel of its own (wine_drawing.ADDED).
                added = {(0, 0, 0)} if wine_drawing.ADDED in faults.values() else set()
                foreign = colours - picture.palette - self.assent_picture.palette - {btnface} - added - {
                    reference.pixel(where[0] + x, where[1] + y) for y in range(size[1]) for x in range(size[0])
                    if where[0] + x < shot.width and where[1] + y < shot.height}
                self.assertEqual(foreign, set(), "colours no picture holds")
        wrong = [((x, y), shot.pixel(px + x, py + y), self.assent_picture.pixel(x, y))
                 for y in range(self.assent_picture.height) for x in range(self.assent_picture.width)
                 if shot.pixel(px + x, py + y) != self.assent_picture.pixel(x, y)]
        self.assertEqual(len(wrong), 0, describe_mismatches(wrong))

    def test_a_program_unaware_of_the_scale_sees_it_scaled_and_vennik_is_not(self):
        """Windows shows a program that declares no awareness of the scale a screen of 96
        DPI: the screen and every window in its coordinates, divided by the scale; its own
        window stretched by the scale. Wine 8 departs from that: it treats every program
        as aware of each monitor's scale, and scales nothing."""
        wine = self.desk.wine()
        scaled = wine != 8
        logical = (lambda v: mul_div(v, 96, DPI)) if scaled else (lambda v: v)
        physical = (lambda v: mul_div(v, DPI, 96)) if scaled else (lambda v: v)
        unaware = self.desk.unaware_probe_exe
        print(f"\nWine {wine}, LogPixels {DPI}: {'scaled' if scaled else 'nothing scaled (Wine 8 departs)'}")

        screen = self.desk.probe("screen", exe=unaware)[0]
        self.assertEqual((screen["cx"], screen["cy"], screen["dpi"]),
                         (logical(1024), logical(768), 96 if scaled else DPI))
        for caption, window in [("Vennik", self.vennik.mascot()), ("Zovovuru", self.vennik.balloon())]:
            with self.subTest(window=caption):
                # Vennik is aware of each monitor's scale: its windows have their real size.
                self.assertEqual(window["awareness"], PER_MONITOR_AWARE)
                seen = next(w for w in self.desk.probe("windows", "--image", self.vennik.app.image, exe=unaware)
                            if w["hwnd"] == window["hwnd"])
                self.assertEqual(seen["rect"], [logical(v) for v in window["rect"]])

        x, y, w, h = 200, 150, 64, 48
        painter = self.desk.start(unaware, "colorwin", x, y, w, h, "FF00FF", "--seconds", 60, name=f"unaware{DPI}")
        self.addCleanup(painter.stop)
        own = json_first(painter)
        self.assertEqual(own["rect"], [x, y, x + w, y + h], "the unaware program's own view of its window")
        real = self.desk.find(caption="probe colour", image=painter.image)
        self.assertEqual(real["awareness"], UNAWARE if scaled else PER_MONITOR_AWARE)
        self.assertEqual(real["rect"], [physical(v) for v in (x, y, x + w, y + h)])
        left, top, right, bottom = real["rect"]

        def stretched():
            shot = self.desk.screenshot(f"scale{DPI}-unaware")
            # Stretched by 1.5, the last row and column are a blend with what lies beyond.
            inside = [(px, py) for py in range(top + 1, bottom - 1) for px in range(left + 1, right - 1)
                      if shot.pixel(px, py) != (255, 0, 255)]
            return shot if not inside else None
        wait_for(f"the unaware window, magenta across {right - left}x{bottom - top} at ({left}, {top})", stretched)


def json_first(program, timeout=20):
    """The first JSON object a probe program printed, once it is there."""
    wait_for(f"{program.image} to report its window", lambda: program.events(), timeout=timeout)
    return program.events()[0]


if __name__ == "__main__":
    unittest.main()
