"""Draws docs/icon-sizes.png: every bitmap image of resources/Vennik.ico, smallest first,
each enlarged four times pixel for pixel (no smoothing) on a light grey ground, so that
a reader sees how each size was drawn for its own grid. The 256-pixel PNG image is left
out: at that size it needs no enlarging to be seen.

    python3 tools/docs/icon_sizes.py [ico] [png]
"""

import pathlib
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "artwork"))

import imagefile  # noqa: E402

ZOOM = 4
GAP = 16
GROUND = (236, 236, 236)


def images(data):
    """(size, rows of (r, g, b, a)) of every 32-bit DIB image in an ICO file, smallest first."""
    return sorted((w, rows) for w, _, bits, rows in imagefile.read_ico(data) if rows is not None and bits == 32)


def over(colour, ground):
    r, g, b, a = colour
    return tuple((c * a + k * (255 - a) + 127) // 255 for c, k in zip((r, g, b), ground))


def main():
    ico = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "resources" / "Vennik.ico"
    out = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "docs" / "icon-sizes.png"
    found = images(ico.read_bytes())
    if not found:
        sys.exit(f"{ico}: no 32-bit image")
    height = max(size for size, _ in found) * ZOOM + 2 * GAP
    width = sum(size * ZOOM + GAP for size, _ in found) + GAP
    canvas = [[GROUND] * width for _ in range(height)]
    left = GAP
    for size, rows in found:
        top = height - GAP - size * ZOOM  # all standing on one line
        for y in range(size * ZOOM):
            for x in range(size * ZOOM):
                canvas[top + y][left + x] = over(rows[y // ZOOM][x // ZOOM], GROUND)
        left += size * ZOOM + GAP
    imagefile.write_png(out, width, height, imagefile.packed(canvas))
    print(f"{out}: sizes {', '.join(str(s) for s, _ in found)} at {ZOOM}x")


if __name__ == "__main__":
    main()
