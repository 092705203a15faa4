"""Draws docs/icon-sizes.png: every bitmap image of resources/Vennik.ico, smallest first,
each enlarged four times pixel for pixel (no smoothing) on a light grey ground, so that
a reader sees how each size was drawn for its own grid. The 256-pixel PNG image is left
out: at that size it needs no enlarging to be seen.

    python3 tools/docs/icon_sizes.py [ico] [png]
"""

import pathlib
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
ZOOM = 4
GAP = 16
GROUND = (236, 236, 236)


def images(data):
    """(size, rows of (r, g, b, a)) of every 32-bit DIB image in an ICO file, smallest first."""
    _, _, count = struct.unpack_from("<HHH", data, 0)
    found = []
    for i in range(count):
        w, h, _, _, _, bits, _, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        if data[offset:offset + 4] == b"\x89PNG" or bits != 32:
            continue
        size = w or 256
        header, = struct.unpack_from("<I", data, offset)
        at = offset + header
        rows = []
        for r in range(size - 1, -1, -1):  # stored bottom-up
            line = data[at + r * size * 4:at + (r + 1) * size * 4]
            rows.append([(line[4 * x + 2], line[4 * x + 1], line[4 * x], line[4 * x + 3]) for x in range(size)])
        found.append((size, rows))
    return sorted(found)


def over(colour, ground):
    r, g, b, a = colour
    return tuple((c * a + k * (255 - a) + 127) // 255 for c, k in zip((r, g, b), ground))


def write_png(path, width, height, rgb_rows):
    raw = b"".join(b"\0" + bytes(v for px in row for v in px) for row in rgb_rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    pathlib.Path(path).write_bytes(png)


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
    write_png(out, width, height, canvas)
    print(f"{out}: sizes {', '.join(str(s) for s, _ in found)} at {ZOOM}x")


if __name__ == "__main__":
    main()
