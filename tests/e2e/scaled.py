"""The display's scale as the e2e tests see it: the DPI of this harness's prefix, the
sizes the issue's table gives for it, the pictures drawn for a scale and the icon's image
of a size (32-bit, or with a palette and a mask), read from the resource files."""

import os
import pathlib
import struct

import driver

DPI = int(os.environ.get("VENNIK_WINE_DPI") or 96)
SCALES = [100, 125, 150, 175, 200, 225, 250, 300]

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


def scale_for(dpi):
    """The drawn scale that serves a DPI: the largest whose DPI is not above it."""
    return max([s for s in SCALES if 96 * s // 100 <= dpi] or [100])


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
    None when it has none."""
    data = pathlib.Path(path).read_bytes()
    _, kind, count = struct.unpack_from("<HHH", data, 0)
    best = None
    for i in range(count):
        w, h, _, _, _, bits, length, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if (w or 256) == size and (h or 256) == size and (best is None or bits > best[0]):
            best = (bits, offset, length)
    if best is None:
        return None
    _, offset, _ = best
    if data[offset:offset + 4] == b"\x89PNG":
        raise ValueError("a PNG image: only the 256-pixel one is, and no tray takes it")
    header, = struct.unpack_from("<I", data, offset)
    width, _, _, bits = struct.unpack_from("<iiHH", data, offset + 4)
    colours, = struct.unpack_from("<I", data, offset + 32)
    at = offset + header
    palette = []
    if bits <= 8:
        n = colours or (1 << bits)
        palette = [tuple(reversed(data[at + 4 * i:at + 4 * i + 3])) for i in range(n)]
        at += 4 * n
    stride = (width * bits + 31) // 32 * 4
    mask_at = at + stride * size
    mask_stride = (size + 31) // 32 * 4
    rows = []
    for r in range(size - 1, -1, -1):  # bottom-up
        line = data[at + r * stride:at + (r + 1) * stride]
        mask = data[mask_at + r * mask_stride:mask_at + (r + 1) * mask_stride]
        row = []
        for x in range(size):
            if bits == 32:
                b, g, rr, a = line[4 * x:4 * x + 4]
                row.append((rr, g, b, a))
                continue
            if bits == 8:
                colour = palette[line[x]]
            elif bits == 4:
                colour = palette[(line[x // 2] >> (4 if x % 2 == 0 else 0)) & 0xF]
            else:
                raise ValueError(f"{path}: {bits} bits per pixel")
            transparent = (mask[x // 8] >> (7 - x % 8)) & 1
            row.append((*colour, 0 if transparent else 255))
        rows.append(row)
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
