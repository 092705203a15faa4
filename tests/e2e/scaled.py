"""The display's scale as the e2e tests see it: the DPI of this harness's prefix, the
sizes the README's table gives for it, the pictures drawn for a scale and the icon's image
of a size (32-bit, or with a palette and a mask), read from the resource files."""

import os
import pathlib

import driver
from artwork import imagefile, scales

DPI = int(os.environ.get("VENNIK_WINE_DPI") or 96)

# The windows' measures at each DPI the e2e tier runs at, from the 96-DPI ones by hand:
# mascot window, balloon window, the mascot's offsets from the screen's corner, the
# balloon's from the mascot, where the balloon shows its pictures; and the small-icon size
# Windows documents for the DPI.
EXPECTED = {
    96: dict(mascot=(120, 128), balloon=(277, 71), corner=(99, 128), offset=(-300, -20), picture_at=(10, 10),
             icon=16),
    144: dict(mascot=(180, 192), balloon=(416, 107), corner=(149, 192), offset=(-450, -30), picture_at=(15, 15),
              icon=24),
    192: dict(mascot=(240, 256), balloon=(554, 142), corner=(198, 256), offset=(-600, -40), picture_at=(20, 20),
              icon=32),
}


scale_for = scales.scale_for_dpi


def picture_path(name, scale):
    """The file of picture `name` (mascot, balloon, about, assent) drawn for `scale`."""
    resources = driver.ROOT / "resources"
    return resources / f"{name}.bmp" if scale == 100 else resources / "scales" / str(scale) / f"{name}.bmp"


class Picture(driver.Bitmap):
    """A picture file's pixels, and the colours it holds."""

    def __init__(self, path):
        super().__init__(path)
        self.palette = {self.pixel(x, y) for y in range(self.height) for x in range(self.width)}


def icon_image(path, size):
    """The image of exactly size x size in an ICO file, as rows of (r, g, b, alpha), or
    None when it has none; of several, the one of most bits per pixel."""
    found = [(bits, rows) for w, h, bits, rows in imagefile.read_ico(pathlib.Path(path).read_bytes())
             if (w, h) == (size, size)]
    if not found:
        return None
    bits, rows = max(found, key=lambda image: image[0])
    if rows is None:
        raise ValueError("a PNG image: only the 256-pixel one is, and no tray takes it")
    return rows


def find_image(shot, area, rows):
    """Where in area (left, top, width, height) of the screenshot the opaque pixels of an
    icon image show exactly; None when nowhere."""
    left, top, width, height = area
    size = len(rows)
    opaque = [(x, y, row[x][:3]) for y, row in enumerate(rows) for x in range(size) if row[x][3] == 255]
    if not opaque:
        raise AssertionError("the icon image has no opaque pixel")
    for oy in range(top, top + height - size + 1):
        for ox in range(left, left + width - size + 1):
            if all(shot.pixel(ox + x, oy + y) == colour for x, y, colour in opaque):
                return ox, oy
    return None
